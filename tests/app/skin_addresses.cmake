# furtables check on a content copy whose skin and prop rows name what is not there: an unknown model,
# an icon missing from the icon atlas, a model without its wax sheets, a prop icon missing. It must fail
# and name each row and what is wrong with it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(COPY ${TABLES}/ DESTINATION ${WORK}/built)
file(REMOVE ${WORK}/Wax/man_06.prefab)
file(READ ${CONTENT}/tables/src/SkinInfoCfg.json skins)
string(REPLACE "\"model\": \"man_05\"" "\"model\": \"man_99\"" skins "${skins}")
string(REPLACE "\"icon\": \"skin_icon_4\"" "\"icon\": \"skin_icon_99\"" skins "${skins}")
file(WRITE ${WORK}/SkinInfoCfg.json "${skins}")
file(READ ${CONTENT}/tables/src/PropCfg.json props)
string(REPLACE "\"icon\": \"prop_icon_3\"" "\"icon\": \"prop_icon_99\"" props "${props}")
file(WRITE ${WORK}/PropCfg.json "${props}")
foreach(table SkinInfoCfg PropCfg)
  execute_process(COMMAND ${FURTABLES} build ${WORK}/${table}.json ${WORK}/built/${table}.bytes --type ${table}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not build the broken ${table}")
  endif()
endforeach()
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${WORK}/built RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed skin rows that name missing assets")
endif()
foreach(expected
    "SkinInfoCfg.bytes row 9 \\(skin 10\\): model 'models/man_99.prefab' not found"
    "SkinInfoCfg.bytes row 9 \\(skin 10\\): model 'man_99' is not a model of the runner"
    "SkinInfoCfg.bytes row 9 \\(skin 10\\): no fur layout 'new_man_99.bytes'"
    "SkinInfoCfg.bytes row 3 \\(skin 4\\): icon 'skin_icon_99' is not in the icon atlas"
    "SkinInfoCfg.bytes row 11 \\(skin 12\\): wax sheets 'Wax/man_06.prefab' not found"
    "PropCfg.bytes row 2 \\(prop 3\\): icon 'prop_icon_99' is not in the icon atlas")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
