# Tests over every window, the calculator and the shell's alike.

# Keyboard habits on every window, driven with real key events; text contrast under a light and a
# dark desktop palette and a large system font.
add_executable(keyboard_tests
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
)
target_link_libraries(keyboard_tests PRIVATE ui_test_support ui)
gtest_discover_tests(keyboard_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

add_executable(contrast_tests
    ${CMAKE_CURRENT_LIST_DIR}/contrast_test.cpp
)
target_link_libraries(contrast_tests PRIVATE ui_test_support ui)
gtest_discover_tests(contrast_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Every window, walked at random with a fixed seed.
add_executable(random_walk_tests
    ${CMAKE_CURRENT_LIST_DIR}/random_walk_test.cpp
)
target_link_libraries(random_walk_tests PRIVATE ui_test_support ui shown_number)
gtest_discover_tests(random_walk_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
# The same walk on a decimal-comma system: the program's number locale German, and the process's
# locale German too, compiled into the build folder for the C library (see tests/locale_tests.cmake).
add_test(NAME random_walk_de_DE COMMAND random_walk_tests)
set_tests_properties(random_walk_de_DE PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED system_locales ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;VELTRIX_WALK_LOCALE=de_DE;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8;LOCPATH=${PROJECT_BINARY_DIR}/locales")

# The documents the windows write (ui/reports/): the before-and-after report.
add_executable(reports_tests
    ${CMAKE_CURRENT_LIST_DIR}/reports/comparison_report_test.cpp
)
target_link_libraries(reports_tests PRIVATE ui_test_support ui)
gtest_discover_tests(reports_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
