# The platform layer's tests: number texts, error box, window protocol, controls driven by real
# events, printing to a PDF file and to the system's default printer.
add_executable(platform_tests
    ${CMAKE_CURRENT_LIST_DIR}/chart_axes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_drawing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/chart_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/numbertext_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_service_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printing_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/rows_test.cpp
)
target_link_libraries(platform_tests PRIVATE ui_test_support)
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "platform." PROPERTIES TIMEOUT 120)
# The chart on the screen at the scale factors of larger screens too: its text whole and apart, its
# ink inside the plot.
foreach(scale 1.5 2)
    gtest_discover_tests(platform_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "platform.scale${scale}." TEST_FILTER "ChartView*"
                         TEST_LIST chart_tests_scale${scale}_TESTS
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
