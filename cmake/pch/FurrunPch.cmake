# Precompiled headers: the standard and library headers most units include are parsed once per build
# instead of once per unit. Libraries, programs and tests share two of them (tests add GoogleTest).
# Off under a compiler launcher: ccache cannot cache units that use a precompiled header without extra
# settings, and a warm cache is faster still.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(furrun_pch_default OFF)
else()
  set(furrun_pch_default ON)
endif()
option(FURRUN_PCH "Precompile the heavy standard and library headers" ${furrun_pch_default})

set(FURRUN_PCH_HEADERS
  <algorithm> <any> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <string> <string_view> <unordered_map> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

if(FURRUN_PCH)
  # A precompiled header is only valid for units with the same code model: shared libraries need
  # -fPIC, so programs use it too (they still link as position-independent executables).
  add_compile_options(-fPIC)
  # GCC 12 reports false positives from inside its own string code in some units that use a precompiled
  # header and not in the same units without one; they stay errors in builds without it (the default
  # under ccache), and only warnings here, so a change that builds locally does not fail only in CI.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=restrict)
  endif()
  add_library(furrun_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_link_libraries(furrun_pch PRIVATE glm::glm nlohmann_json::nlohmann_json)
  target_precompile_headers(furrun_pch PRIVATE ${FURRUN_PCH_HEADERS})
  add_library(furrun_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_link_libraries(furrun_test_pch PRIVATE glm::glm nlohmann_json::nlohmann_json GTest::gtest)
  target_precompile_headers(furrun_test_pch PRIVATE ${FURRUN_PCH_HEADERS} <gtest/gtest.h>)
endif()

# Makes `target` use the shared precompiled header (`test` for the one with GoogleTest).
function(furrun_use_pch target)
  if(NOT FURRUN_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "test")
    target_precompile_headers(${target} REUSE_FROM furrun_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM furrun_pch)
  endif()
endfunction()
