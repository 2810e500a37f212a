# furtables check on a content copy with one track group removed: it must fail and name the row and
# the missing address.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(REMOVE ${WORK}/groups/g_corner_r.prefab)
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with a missing group")
endif()
if(NOT err MATCHES "LevelCfg.bytes row 1 \\(level 2\\): group 'groups/g_corner_r.prefab' not found")
  message(FATAL_ERROR "unexpected report: ${err}")
endif()
