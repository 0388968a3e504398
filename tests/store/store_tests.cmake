# The store of kept readings, on real files in temporary folders.
add_executable(store_tests
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_files_test.cpp
)
target_link_libraries(store_tests PRIVATE store GTest::gtest GTest::gtest_main)
target_include_directories(store_tests PRIVATE ${PROJECT_SOURCE_DIR})
gtest_discover_tests(store_tests DISCOVERY_MODE PRE_TEST)

# `veltrix-calc store`, run as a user runs it.
add_executable(store_command_tests
    ${CMAKE_CURRENT_LIST_DIR}/store_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.h
)
target_link_libraries(store_command_tests PRIVATE store GTest::gtest GTest::gtest_main)
target_include_directories(store_command_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(store_command_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>")
add_dependencies(store_command_tests veltrix-calc)
gtest_discover_tests(store_command_tests DISCOVERY_MODE PRE_TEST)

# A log imported into a boiler as the window imports it: events, cancel and refusals.
add_executable(log_import_tests
    ${CMAKE_CURRENT_LIST_DIR}/log_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_fixture.h
)
target_link_libraries(log_import_tests PRIVATE cli_store GTest::gtest GTest::gtest_main)
target_include_directories(log_import_tests PRIVATE ${PROJECT_SOURCE_DIR})
gtest_discover_tests(log_import_tests DISCOVERY_MODE PRE_TEST)
