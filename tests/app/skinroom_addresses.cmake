# furtables check on a content copy whose skin room is broken: a build level's node renamed, a display
# NPC showing a skin the table lacks, and a tip icon missing from the room's atlas. It must fail and
# name each row or object and what is wrong with it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(READ ${WORK}/skinroom.prefab room)
string(REPLACE "\"name\": \"tv\"," "\"name\": \"telly\"," room "${room}")
string(REPLACE "\"skinId\": 2," "\"skinId\": 99," room "${room}")
file(WRITE ${WORK}/skinroom.prefab "${room}")
file(READ ${WORK}/skinroom/skinroom_icons.spriteatlas atlas)
string(REPLACE "\"room_tip_lamp\"" "\"lamp_icon\"" atlas "${atlas}")
file(WRITE ${WORK}/skinroom/skinroom_icons.spriteatlas "${atlas}")
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with a broken skin room")
endif()
foreach(expected
    "skinroom.prefab: skinroom row 1 \\(area 1, level 2\\): area 'areas/area1' has no child 'tv'"
    "skinroom.prefab: NPC 'skins/skin2/pad/npc' shows skin 99, not a row of SkinInfoCfg.bytes"
    "skinroom.prefab: skinroom row 2 \\(area 1, level 3\\): tip icon 'room_tip_lamp' is not in 'skinroom/skinroom_icons.spriteatlas'")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
