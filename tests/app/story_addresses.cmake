# furtables check on a content copy whose story assets are broken: a staged scene without its
# "mainend", an NPC whose model is gone, a special scene that is missing, an action picture nobody
# draws, and a runner controller without the story walk. It must fail and name each one.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK})
file(READ ${WORK}/Story/Scene_Park.prefab park)
string(REPLACE "\"mainend\"" "\"mainEnd\"" park "${park}")
file(WRITE ${WORK}/Story/Scene_Park.prefab "${park}")
file(REMOVE ${WORK}/Story/Npc_Girl02.prefab ${WORK}/Story/Special_Home.prefab)
file(READ ${WORK}/drawn/Textures/story.spriteatlas recipe)
string(REPLACE "\"btn_kiss\"" "\"btn_other\"" recipe "${recipe}")
file(WRITE ${WORK}/drawn/Textures/story.spriteatlas "${recipe}")
file(READ ${WORK}/anim/runner/man_01.controller.json controller)
string(REPLACE "\"storywalk\"" "\"walk2\"" controller "${controller}")
file(WRITE ${WORK}/anim/runner/man_01.controller.json "${controller}")
execute_process(COMMAND ${FURTABLES} check ${WORK} --tables ${TABLES} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "furtables check passed a content folder with broken story assets")
endif()
foreach(expected
    "StoryCfg row 0 \\(story 1\\): Story/Scene_Park.prefab has no \"mainend\""
    "StoryCfg row 2 \\(story 3\\): 'model' Story/Npc_Girl02.prefab is missing"
    "StoryCfg row 2 \\(story 3\\): 'specialScene' Story/Special_Home.prefab is missing"
    "StoryCfg row 2 \\(story 3\\): 'actionBtn' btn_kiss: no Textures/btn_kiss.png"
    "models/man_01.prefab: anim/runner/man_01.controller.json has no state \"storywalk\"")
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' not in the report: ${err}")
  endif()
endforeach()
