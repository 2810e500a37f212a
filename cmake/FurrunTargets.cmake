# The engine's subsystems compile their files in batches of 8: headers and templates they share are
# compiled once per batch. File-local names must therefore be unique within a subsystem.
option(FURRUN_UNITY_ENGINE "Compile each engine subsystem's files in batches" ON)
# The other libraries (game, sdk, tools) too: a third less compile time from scratch, as in CI, but an
# edited file recompiles its whole batch. scripts/configure-build (./run, ./test) turns it on; a build
# configured by hand for quick edits can leave it off.
option(FURRUN_UNITY_GAME "Compile the game's, sdk's and tools' libraries in batches too" OFF)

# One shared library for a subsystem folder (engine/render -> engine_render), made of every source below
# it, so adding a file needs no CMake edit. It links only the subsystems it names after DEPS and must
# resolve every symbol against them (--no-undefined), so an include of a subsystem it does not depend on,
# and with it an include cycle, is a link error.
# Folders named after EXCLUDE (relative to dir) are left out: they are another target's.
function(furrun_subsystem name dir)
  cmake_parse_arguments(arg "" "" "DEPS;EXCLUDE" ${ARGN})
  cmake_path(ABSOLUTE_PATH dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${excluded}/")
  endforeach()
  if(NOT srcs)
    # A subsystem with no code yet still links, so dependants need no special case.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${srcs} "// ${name} has no sources yet\n")
  endif()
  if(EMSCRIPTEN)
    # The browser loads one module: every library links statically into it.
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} SHARED ${srcs})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPS})
  furrun_use_pch(${name})
  # Not physics: combined, its units make the physics library's own headers warn (falsely) at -O2.
  if(name MATCHES "^engine_")
    set(batched ${FURRUN_UNITY_ENGINE})
  else()
    set(batched ${FURRUN_UNITY_GAME})
  endif()
  if(batched AND NOT name STREQUAL "engine_physics")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# Test programs compile their files in batches (up to 16 files, so today one unit per test folder): the
# test framework's and the engine's templates are then instantiated and compiled once per batch instead of
# once per file. File-local names must therefore be unique within a test folder.
option(FURRUN_UNITY_TESTS "Compile each test program's files in batches" ON)
set(FURRUN_UNITY_BATCH 16 CACHE STRING "Test files per batch")
# 0: every test is its own CTest test (and process). N > 0: each program runs as N CTest tests, each a
# slice of its tests (GoogleTest's sharding), for builds such as the sanitizer one where starting a
# process costs more than most tests take.
set(FURRUN_TEST_SHARDS 0 CACHE STRING "CTest tests per test program (0: one per test)")

# One GoogleTest program for a test folder; every test in it is registered with CTest.
function(furrun_test_program name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support ${ARGN} GTest::gtest GTest::gtest_main)
  furrun_use_pch(${name} test)
  if(FURRUN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FURRUN_UNITY_BATCH})
  endif()
  # Where the build writes the content it makes (the tables).
  target_compile_definitions(${name} PRIVATE FURRUN_GENERATED_CONTENT_DIR="${FURRUN_GENERATED_CONTENT_DIR}")
  furrun_register_tests(${name} "FURRUN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Registers a GoogleTest program's tests with CTest, labelled unit, one by one or in FURRUN_TEST_SHARDS
# slices; the arguments after the name are environment settings for every test.
function(furrun_register_tests name)
  if(FURRUN_TEST_SHARDS GREATER 0)
    math(EXPR last "${FURRUN_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      set(env ${ARGN} GTEST_TOTAL_SHARDS=${FURRUN_TEST_SHARDS} GTEST_SHARD_INDEX=${shard})
      add_test(NAME ${name}/shard${shard} COMMAND ${name})
      set_tests_properties(${name}/shard${shard} PROPERTIES LABELS unit ENVIRONMENT "${env}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit ENVIRONMENT "${ARGN}")
  endif()
endfunction()

# One test program per subsystem folder below tests/<layer>: tests/engine/core -> test_engine_core.
function(furrun_test_layer layer)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir})
      get_filename_component(sub ${dir} NAME)
      furrun_test_program(test_${layer}_${sub} ${dir} ${ARGN})
    endif()
  endforeach()
endfunction()
