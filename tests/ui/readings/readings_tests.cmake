# Not a test: pictures of the windows for the README, taken by scripts/screenshots.sh.
add_executable(readings_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/readings_screenshots.cpp
)
target_link_libraries(readings_screenshots PRIVATE sample_readings Qt6::Test)

# Kept readings through the windows, on real store files in temporary folders: Save Reading, the
# readings window and a boiler's trend in it, the before-and-after report and a log imported into a
# boiler.
add_executable(readings_tests
    ${CMAKE_CURRENT_LIST_DIR}/import_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/readings_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trend_window_test.cpp
)
target_link_libraries(readings_tests PRIVATE ui_test_support store_test_support sample_readings ui)
# The log import is checked against the readings `veltrix-calc store import` stores.
target_compile_definitions(readings_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>")
add_dependencies(readings_tests veltrix-calc)
gtest_discover_tests(readings_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Their texts whole at the scale factors of larger screens too.
foreach(scale 1.5 2)
    gtest_discover_tests(readings_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${scale}."
                         TEST_FILTER "*drawn_whole*:ImportLogTest.the_good_rows*"
                         TEST_LIST readings_tests_scale${scale}_TESTS
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
