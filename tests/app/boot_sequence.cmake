# Runs furrun with no scene named (it starts at the launch scene) and checks, in the services' event log,
# that the boot went launch -> "LoadScene" -> "GameScene": publisher start, A/B refresh from the remote
# values, banner request. MODE=window draws every frame in a window (SDL's offscreen driver) and keeps
# the last one as DATA/boot.png; otherwise the run is headless.
# Usage: cmake -DFURRUN=<exe> -DDATA=<folder> [-DMODE=window] -P boot_sequence.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(events ${DATA}/events.jsonl)
if(MODE STREQUAL "window")
  set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen
      ${FURRUN} --window 540x960 --screenshot ${DATA}/boot.png --at-frame 240)
else()
  set(run ${FURRUN} --headless --seconds 4)
endif()
execute_process(
  COMMAND ${run} --data-dir ${DATA} --events ${events}
          --remote Room=DfO --remote "Sign= Open"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "furrun exited with ${code}:\n${out}${err}")
endif()
if(NOT err MATCHES "scene 'GameScene'")
  message(FATAL_ERROR "the run did not end in GameScene:\n${err}")
endif()
if(NOT err MATCHES "-------------------ABTEST:DfO,Default,3")
  message(FATAL_ERROR "no A/B refresh line for Room in the log:\n${err}")
endif()

file(STRINGS ${events} lines)
# Index of the first line matching each regex; each must come after the one before it.
set(steps
  "\"event\":\"Initialize\",\"first\":true,.*\"service\":\"publisher\""
  "\"event\":\"Ready\".*\"service\":\"publisher\""
  "\"event\":\"Initialize\",\"first\":false,.*\"service\":\"publisher\""
  "\"event\":\"RemoteConfigsReady\".*\"service\":\"analytics\""
  "\"event\":\"GetRemoteString\".*\"key\":\"Room\".*\"value\":\"DfO\""
  "\"event\":\"SetCustomDimension01\".*\"value\":\"DfO\""
  "\"event\":\"GetRemoteString\".*\"key\":\"Sign\".*\"value\":\" Open\""
  "\"event\":\"SetCustomDimension01\".*\"value\":\"Open\""
  "\"event\":\"LoadBanner\".*\"position\":\"bottom\".*\"service\":\"ads\",\"size\":\"smart\""
  "\"event\":\"BannerLoaded\"")
set(previous -1)
foreach(step IN LISTS steps)
  set(found -1)
  set(i 0)
  foreach(line IN LISTS lines)
    if(i GREATER previous AND line MATCHES "${step}")
      set(found ${i})
      break()
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  if(found EQUAL -1)
    message(FATAL_ERROR "event log ${events}: no entry matching ${step} after line ${previous}")
  endif()
  set(previous ${found})
endforeach()
message(STATUS "boot sequence found in ${events}")
