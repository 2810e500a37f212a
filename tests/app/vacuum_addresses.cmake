# furtables check on a content copy whose vacuum mode is broken (a level of its rotation missing, one
# without a finish or NPCs, an NPC naming a fur layout that is not built, a runner whose cleaner is no
# "Razor") and whose run-scene rows name a scene that is gone. It must fail and name each of them.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(REMOVE ${WORK}/Run/Level3/level_3.prefab ${WORK}/scenes/RunScene.scene)
file(WRITE ${WORK}/Run/Level3/level_2.prefab "{\"name\": \"level_2\", \"children\": [{\"prefab\": \"groups/g_start.prefab\"}]}")
file(READ ${WORK}/vacuum/npc_man_02.prefab npc)
string(REPLACE "\"man_02\"" "\"nobody_99\"" npc "${npc}")
file(WRITE ${WORK}/vacuum/npc_man_02.prefab "${npc}")
file(READ ${WORK}/RunPlayer3.prefab runner)
string(REPLACE "\"Razor\"" "\"Untagged\"" runner "${runner}")
file(WRITE ${WORK}/RunPlayer3.prefab "${runner}")
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with a broken vacuum mode")
endif()
foreach(expected
    "vacuum level 'Run/Level3/level_3.prefab' not found"
    "Run/Level3/level_2.prefab: nothing tagged \"Finish\""
    "Run/Level3/level_2.prefab: no hairy NPC"
    "Run/Level3/level_1.prefab: an NPC's fur layout 'nobody_99' is not among the built tables"
    "RunPlayer3.prefab: no cleaner"
    "LevelCfg.bytes row 5 \\(level 6\\): reward scene 'scenes/RunScene.scene' not found")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
