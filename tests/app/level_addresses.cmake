# furtables check on a content copy with one track group removed, one whose end is not ahead of its
# start and the bed (the only finish of the rows that end at it) removed: it must fail and name each
# row and what is wrong with it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(REMOVE ${WORK}/groups/g_corner_r.prefab)
file(REMOVE ${WORK}/groups/g_bed.prefab)
file(WRITE ${WORK}/groups/g_paste.prefab
  "{\"name\": \"g_paste\", \"children\": [{\"name\": \"SP\"}, {\"name\": \"EP\", \"position\": [0, 0, -12]}]}")
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with a missing group")
endif()
foreach(expected
    "LevelCfg.bytes row 1 \\(level 2\\): group 'groups/g_corner_r.prefab' not found"
    "LevelCfg.bytes row 0 \\(level 1\\): group 'groups/g_paste.prefab' has its end \"EP\" not ahead of its start \"SP\""
    "LevelCfg.bytes row 4 \\(level 5\\): no group of the row ends the run \\(reward doors or a bed\\)")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
