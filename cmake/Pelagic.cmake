# Shared settings for every Pelagic target.
function(pelagic_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
endfunction()

# pelagic_test(<name> SOURCES ... [LIBS ...]): one GoogleTest executable per folder, under CTest.
function(pelagic_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pelagic_warnings(${name})
  target_link_libraries(${name} PRIVATE pelagic_engine_all pelagic_testkit ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PELAGIC_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                             PELAGIC_SHARED_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/reference")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
