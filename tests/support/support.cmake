# What the window tests share: one fixture for every window test (the offscreen platform, the error
# box and the printer behind seams), the calculator's and the shell's fixtures, the platform tests'
# helpers, the print outbox of the test run's print scheduler, PDF tools, the whole-text check and a
# CSV file read back.
# Window tests run on Qt's offscreen platform unless a display is asked for.
add_library(ui_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/calculator_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/csv_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/csv_file.h
    ${CMAKE_CURRENT_LIST_DIR}/pdf_tools.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_tools.h
    ${CMAKE_CURRENT_LIST_DIR}/platform_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/print_outbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_outbox.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/ui_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/visible_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/visible_text.h
)
target_link_libraries(ui_test_support PUBLIC platform logs Qt6::Test GTest::gtest)
target_include_directories(ui_test_support PUBLIC ${PROJECT_SOURCE_DIR})
# Tests that start a print scheduler of their own use the same script as the run's one.
target_compile_definitions(ui_test_support
                           PUBLIC PRINT_SCHEDULER_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/print-scheduler.sh")

# The whole-text check, checked itself at the scale factors the windows are tested at.
add_executable(visible_text_tests
    ${CMAKE_CURRENT_LIST_DIR}/visible_text_test.cpp
)
target_link_libraries(visible_text_tests PRIVATE ui_test_support)
foreach(scale 1 1.5 2)
    gtest_discover_tests(visible_text_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${scale}."
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# Sample kept readings, for the pictures of the readings windows and the screen-reader check.
add_library(sample_readings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/sample_readings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sample_readings.h
)
target_link_libraries(sample_readings PUBLIC ui)
target_include_directories(sample_readings PUBLIC ${PROJECT_SOURCE_DIR})
