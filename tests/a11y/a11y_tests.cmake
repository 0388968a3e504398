# What a screen reader sees: every control a keyboard user reaches has a name.
add_executable(a11y_harness
    ${CMAKE_CURRENT_LIST_DIR}/a11y_harness.cpp
)
target_link_libraries(a11y_harness PRIVATE sample_readings)
add_test(NAME accessible_names COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_a11y_check.sh $<TARGET_FILE:a11y_harness>)
set_tests_properties(accessible_names PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE ENVIRONMENT
    "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/data")
