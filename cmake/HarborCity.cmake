# hc_module(NAME SOURCES... [DEPS ...]): one library per engine or gameplay folder (static, or shared with
# HC_SHARED_MODULES).
function(hc_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(HC_SHARED_MODULES)
    add_library(${name} SHARED ${M_SOURCES})
  else()
    add_library(${name} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# hc_test(NAME SOURCES... DEPS ... [LABELS ...]): a GoogleTest executable registered with ctest.
function(hc_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} hc_testsupport GTest::gtest GTest::gtest_main)
  set(props ENVIRONMENT "HC_CONTENT_DIR=${HC_CONTENT_DIR}")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
