# furtables check on a content copy whose run scene is broken: a track without its start, its finish
# and one gate's size, a track of the rotation missing, and a character whose blade is not a razor. It
# must fail and name each file and what is wrong with it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(REMOVE ${WORK}/Run/Level/level_3.prefab)
file(WRITE ${WORK}/Run/Level/level_2.prefab
  "{\"name\": \"level_2\", \"children\": [{\"prefab\": \"Run/Hair.prefab\"}, {\"name\": \"GateL\", \"tag\": \"RewardDoor\"}]}")
file(READ ${WORK}/Run/RunPlayer.prefab player)
string(REPLACE "\"Razor\"" "\"Untagged\"" player "${player}")
file(WRITE ${WORK}/Run/RunPlayer.prefab "${player}")
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with a broken run scene")
endif()
foreach(expected
    "Run/Level/level_2.prefab: no child \"start\""
    "Run/Level/level_2.prefab: nothing tagged \"Finish\""
    "Run/Level/level_2.prefab: gate 'GateL' is tagged \"RewardDoor\" without a ChangeDoor"
    "run-scene track 'Run/Level/level_3.prefab' not found"
    "Run/RunPlayer.prefab: no blade")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
