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
