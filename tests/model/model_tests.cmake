# The calculator model's tests: the field rules, and the calculator's steps as texts in and texts out
# under several locales, with the bounds, the errors and the notes.
add_executable(model_tests
    ${CMAKE_CURRENT_LIST_DIR}/air_temperature_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/calculator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/efficiency_chart_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emissions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kept_reading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/new_boiler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_text_fast_path_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reading_comparison_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reading_replay_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reading_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/units_test.cpp
)
target_link_libraries(model_tests PRIVATE model GTest::gtest GTest::gtest_main)
gtest_discover_tests(model_tests DISCOVERY_MODE PRE_TEST)
