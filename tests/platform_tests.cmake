# The platform layer's tests: number texts, error box, window protocol, controls driven by real
# events, printing to a PDF file and to the system's default printer.
# They take the window-test fixture's source rather than ui_test_support, which links the windows:
# the platform's tests build and run whatever state the windows are in.
file(GLOB platform_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform_test*.cpp)
add_executable(platform_tests ${platform_test_sources} ui_fixture.h ui_fixture.cpp)
target_include_directories(platform_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_tests PRIVATE kv_platform Qt6::Test GTest::gtest)
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "platform." PROPERTIES TIMEOUT 120)
