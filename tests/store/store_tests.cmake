# What the store's tests share: a folder of their own, sample records and logs, and the file's own
# verdicts through a connection of their own.
add_library(store_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.h
)
target_link_libraries(store_test_support PUBLIC store GTest::gtest)
target_include_directories(store_test_support PUBLIC ${PROJECT_SOURCE_DIR})

# The store of kept readings, on real files in temporary folders and on the test run's PostgreSQL
# server (tests/CMakeLists.txt starts it).
add_executable(store_tests
    ${CMAKE_CURRENT_LIST_DIR}/backup_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/server_fault_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trend_test.cpp
)
target_link_libraries(store_tests PRIVATE store_test_support GTest::gtest_main)
# The tests of a killed server start one of their own with the same script as the run's one.
target_compile_definitions(store_tests PRIVATE DATABASE_SERVER_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/database-server.sh")
gtest_discover_tests(store_tests DISCOVERY_MODE PRE_TEST)

# `veltrix-calc store`, run as a user runs it, and a log imported into a boiler as the window
# imports it: events, cancel and refusals.
add_executable(store_command_tests
    ${CMAKE_CURRENT_LIST_DIR}/calc_process.h
    ${CMAKE_CURRENT_LIST_DIR}/log_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fault_test.cpp
)
target_link_libraries(store_command_tests PRIVATE store_test_support cli_store GTest::gtest_main)
target_compile_definitions(store_command_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>"
                                                       VELTRIX_WRITE_FAULTS_PATH="$<TARGET_FILE:write_faults>")
add_dependencies(store_command_tests veltrix-calc write_faults)

# A disk that fails on cue, loaded into veltrix-calc by the tests that need one. Built without the
# sanitizers: it only passes writes on or fails them.
add_library(write_faults MODULE ${CMAKE_CURRENT_LIST_DIR}/write_faults.cpp)
target_compile_options(write_faults PRIVATE -fno-sanitize=all)
target_link_options(write_faults PRIVATE -fno-sanitize=all)
target_link_libraries(write_faults PRIVATE ${CMAKE_DL_LIBS})
gtest_discover_tests(store_command_tests DISCOVERY_MODE PRE_TEST)
