# The platform layer's tests: number texts, error box, window protocol, controls driven by real
# events, printing to a PDF file and to the system's default printer.
add_executable(platform_tests
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/numbertext_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rows_test.cpp
)
target_link_libraries(platform_tests PRIVATE ui_test_support)
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "platform." PROPERTIES TIMEOUT 120)
