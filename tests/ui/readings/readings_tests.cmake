# Kept readings through the windows: Save Reading, the readings window, the before-and-after
# report and a log imported into a boiler.
add_executable(readings_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/readings_window_test.cpp
)
target_link_libraries(readings_window_tests PRIVATE ui_test_support ui)
gtest_discover_tests(readings_window_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Not a test: pictures of the windows for the README, taken by scripts/screenshots.sh.
add_executable(readings_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/readings_screenshots.cpp
)
target_link_libraries(readings_screenshots PRIVATE sample_readings Qt6::Test)
