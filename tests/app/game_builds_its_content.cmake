# Asks ninja for everything building the game target alone would build, and checks that every table
# source, fur-layout prefab and picture recipe is among it: ./run builds only the game, and a game without its tables
# starts on an empty level.
# Usage: cmake -DNINJA=<ninja> -DBUILD=<build folder> -DCONTENT=<content folder> -P game_builds_its_content.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NINJA} -C ${BUILD} -t inputs furrun
  RESULT_VARIABLE code OUTPUT_VARIABLE inputs ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ninja -t inputs furrun failed (${code}): ${err}")
endif()
# ninja quotes a path with spaces.
string(REGEX REPLACE "'([^'\n]*)'" "\\1" inputs "${inputs}")
string(REPLACE "\n" ";" inputs "${inputs}")
file(GLOB sources ${CONTENT}/tables/src/*.json ${CONTENT}/models/fur/*.prefab ${CONTENT}/drawn/Textures/*.spriteatlas
  "${CONTENT}/ui/Icon Sprite Atlas.spriteatlas")
if(NOT sources)
  message(FATAL_ERROR "no table sources or fur layouts under ${CONTENT}")
endif()
set(missing)
foreach(src ${sources})
  if(NOT src IN_LIST inputs)
    list(APPEND missing ${src})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "building only furrun does not build the content made from:\n  ${missing}")
endif()
list(LENGTH sources count)
message(STATUS "furrun builds the content of all ${count} sources")
