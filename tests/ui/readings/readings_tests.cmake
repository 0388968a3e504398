# The readings window's dialogs, on real store files in temporary folders.
add_executable(readings_tests
    ${CMAKE_CURRENT_LIST_DIR}/import_log_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/store/store_fixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/store/store_fixture.h
)
target_link_libraries(readings_tests PRIVATE ui_test_support ui)
# The log import is checked against the readings `veltrix-calc store import` stores.
target_compile_definitions(readings_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>")
add_dependencies(readings_tests veltrix-calc)
gtest_discover_tests(readings_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
