# The game's layering, which one shared game library cannot enforce at link time: the phone services
# are reached only through game/services (and the game's type registration), and game/services does not
# include the start-up (game/boot), so the two cannot grow an include cycle.
#   cmake -DROOT=<source dir> -P game_layers.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
set(problems "")
foreach(path ${sources})
  file(STRINGS ${ROOT}/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(header MATCHES "^sdk/" AND NOT path MATCHES "^game/services/" AND NOT path STREQUAL "game/GameTypes.cpp")
      list(APPEND problems "${path}: includes ${header}: reach the phone services through game/services")
    endif()
    if(header MATCHES "^game/boot/" AND path MATCHES "^game/services/")
      list(APPEND problems "${path}: includes ${header}: game/services must not include the start-up")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
