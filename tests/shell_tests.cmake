# The shell's tests: start-up and the routes between the windows, the about box, the product pages
# and their printouts, the request form, the theory window, and the content they show.
add_executable(shell_tests shell_test.cpp)
target_link_libraries(shell_tests PRIVATE ui_test_support kv_ui)
# The offscreen screen the tests run on.
target_compile_definitions(shell_tests PRIVATE SHELL_TEST_SCREEN="${CMAKE_CURRENT_SOURCE_DIR}/shell_test_screen.json")
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(shell_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
