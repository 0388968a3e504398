# The small text helpers the program shares: UTF-8, JSON strings, CSV fields, UTC times,
# the bidirectional controls.
add_executable(text_tests
    ${CMAKE_CURRENT_LIST_DIR}/bidi_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
)
target_link_libraries(text_tests PRIVATE text GTest::gtest GTest::gtest_main)
gtest_discover_tests(text_tests DISCOVERY_MODE PRE_TEST)
