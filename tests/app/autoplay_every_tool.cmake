# The autopilot plays the level that holds every track tool (row 20, forced through the developer
# settings of a content copy) and must win it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
set(settings ${WORK}/content/resources/GMSettings.asset.json)
file(READ ${settings} text)
string(REPLACE "\"loadLevel\": -1" "\"loadLevel\": 20" forced "${text}")
if(forced STREQUAL text)
  message(FATAL_ERROR "GMSettings has no \"loadLevel\": -1 to replace")
endif()
file(WRITE ${settings} "${forced}")
execute_process(COMMAND ${FURRUN} --headless --scene GameScene --autoplay --seconds 90 --print-state-hash
                        --content-dir ${WORK}/content --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "furrun exited with ${rc}: ${err}")
endif()
if(NOT out MATCHES "autoplay: won after")
  message(FATAL_ERROR "the autopilot did not win the every-tool level:\n${out}${err}")
endif()
# The runner starts at a score of 20; the tools on the way take off well over twenty units.
if(NOT out MATCHES "state 6 score ([4-9][0-9]|[1-9][0-9][0-9]) ")
  message(FATAL_ERROR "the tools took off too little fur:\n${out}")
endif()
message(STATUS "${out}")
