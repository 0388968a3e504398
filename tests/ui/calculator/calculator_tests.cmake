# The calculator window's tests: its flows, field checks, printout and what a person reads.
add_executable(calculator_tests
    ${CMAKE_CURRENT_LIST_DIR}/calculator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emissions_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/typing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/units_window_test.cpp
)
target_link_libraries(calculator_tests PRIVATE ui_test_support ui)
gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Oxygen and combustion air as analyzers read them, and the figures beside the efficiency.
add_executable(flue_gas_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/air_temperature_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flue_gas_window_test.cpp
)
target_link_libraries(flue_gas_window_tests PRIVATE ui_test_support ui)
gtest_discover_tests(flue_gas_window_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Copy Results and Save Report; the CSV is read back with the command line's reader.
add_executable(results_tests
    ${CMAKE_CURRENT_LIST_DIR}/results_test.cpp
)
target_link_libraries(results_tests PRIVATE ui_test_support ui)
gtest_discover_tests(results_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# What a person reads, at the scale factors of larger screens too.
foreach(scale 1.5 2)
    gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${scale}." TEST_FILTER "Readable*"
                         TEST_LIST calculator_tests_scale${scale}_TESTS
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# The results in digits under the system locales of users elsewhere; tests/locale_tests.cmake runs
# it once per locale.
add_executable(locale_digits_tests
    ${CMAKE_CURRENT_LIST_DIR}/locale_digits_test.cpp
)
target_link_libraries(locale_digits_tests PRIVATE ui_test_support ui)

# Copy Results and the saved CSV, byte for byte against the files in golden/.
add_executable(golden_results_tests
    ${CMAKE_CURRENT_LIST_DIR}/golden_results_test.cpp
)
target_link_libraries(golden_results_tests PRIVATE ui_test_support ui)
target_compile_definitions(golden_results_tests PRIVATE VELTRIX_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
gtest_discover_tests(golden_results_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Not a test: pictures of the pages under metric units for the README, taken by scripts/screenshots.sh.
add_executable(metric_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/metric_screenshots.cpp
)
target_link_libraries(metric_screenshots PRIVATE ui Qt6::Test)
add_executable(chart_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/chart_screenshots.cpp
)
target_link_libraries(chart_screenshots PRIVATE ui Qt6::Test)
add_executable(emissions_screenshots
    ${CMAKE_CURRENT_LIST_DIR}/emissions_screenshots.cpp
)
target_link_libraries(emissions_screenshots PRIVATE ui Qt6::Test)
