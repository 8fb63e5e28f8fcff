# Shared helpers for targets and tests.
include_guard(GLOBAL)

# ulk_add_test(NAME name SOURCES ... LIBS ... [QT])
# One GoogleTest executable registered with CTest. QT adds the offscreen
# QApplication main; tests run with a private runtime and settings folder.
function(ulk_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE ulk_test_qtmain ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    ULK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ULK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_NAME} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${PROJECT_BINARY_DIR}/test-runtime;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data"
    DISCOVERY_TIMEOUT 60)
endfunction()
