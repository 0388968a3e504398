# The analyzer-log library's tests: the CSV reader on the forms exports and spreadsheets write, and a
# row's date and time read as an instant in a zone. The columns, encodings and rows are tested
# through the batch that writes them (tests/cli/batch_test) and the store's import of them
# (tests/store/log_import_test).
add_executable(logs_tests
    ${CMAKE_CURRENT_LIST_DIR}/csv_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_time_test.cpp
)
target_link_libraries(logs_tests PRIVATE logs text GTest::gtest GTest::gtest_main)
gtest_discover_tests(logs_tests DISCOVERY_MODE PRE_TEST)
