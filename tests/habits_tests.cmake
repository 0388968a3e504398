# Keyboard habits on every window, driven with real key events; text contrast under a light and a
# dark desktop palette and a large system font.
add_executable(keyboard_tests ${CMAKE_CURRENT_SOURCE_DIR}/keyboard_test.cpp)
target_link_libraries(keyboard_tests PRIVATE ui_test_support ui)
gtest_discover_tests(keyboard_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

add_executable(contrast_tests ${CMAKE_CURRENT_SOURCE_DIR}/contrast_test.cpp)
target_link_libraries(contrast_tests PRIVATE ui_test_support ui)
gtest_discover_tests(contrast_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
