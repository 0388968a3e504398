# The platform layer's tests: number texts, error box, window protocol, controls driven by real
# events, printing to a PDF file and to the system's default printer.
file(GLOB platform_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform_test*.cpp)
add_executable(platform_tests ${platform_test_sources})
target_link_libraries(platform_tests PRIVATE ui_test_support)
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "platform." PROPERTIES TIMEOUT 120)
