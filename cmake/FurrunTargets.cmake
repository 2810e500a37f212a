# A library made of every source below a folder, so adding a file needs no CMake edit.
function(furrun_glob_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A subsystem with no code yet still links, so dependants need no special case.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${srcs} "// ${name} has no sources yet\n")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# One GoogleTest program for a test folder; every test in it is registered with CTest.
function(furrun_test_program name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE test_support $<LINK_LIBRARY:WHOLE_ARCHIVE,${ARGN}> GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS unit ENVIRONMENT "FURRUN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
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
