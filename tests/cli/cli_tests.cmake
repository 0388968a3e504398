# The command line's tests.

# Its pieces without a window: the batch, the flue gas figures of its runs.
add_executable(cli_core_tests
    ${CMAKE_CURRENT_LIST_DIR}/batch_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emissions_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flue_gas_flow_test.cpp
)
target_link_libraries(cli_core_tests PRIVATE cli GTest::gtest GTest::gtest_main)
gtest_discover_tests(cli_core_tests DISCOVERY_MODE PRE_TEST)

# The batch's allocations, counted in a program of their own. Not in the sanitizer builds: they bring
# their own allocator, which counting through a replaced operator new would fight.
if(NOT VELTRIX_SANITIZE AND NOT VELTRIX_SANITIZE_THREAD)
    add_executable(cli_allocation_tests
        ${CMAKE_CURRENT_LIST_DIR}/batch_allocation_test.cpp
    )
    target_link_libraries(cli_allocation_tests PRIVATE cli GTest::gtest GTest::gtest_main)
    gtest_discover_tests(cli_allocation_tests DISCOVERY_MODE PRE_TEST)
endif()

if(VELTRIX_BUILD_UI)
    # veltrix-calc against the calculator window, driven side by side.
    add_executable(cli_window_tests
        ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
    )
    target_link_libraries(cli_window_tests PRIVATE ui_test_support ui)
    target_compile_definitions(cli_window_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>")
    add_dependencies(cli_window_tests veltrix-calc)
    gtest_discover_tests(cli_window_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The veltrix-calc program as a user runs it.
add_executable(cli_command_tests
    ${CMAKE_CURRENT_LIST_DIR}/command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/batch_safety_test.cpp
)
target_link_libraries(cli_command_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(cli_command_tests PRIVATE VELTRIX_CALC_PATH="$<TARGET_FILE:veltrix-calc>"
                                                     VELTRIX_VERSION_TEXT="${PROJECT_VERSION}")
add_dependencies(cli_command_tests veltrix-calc)
gtest_discover_tests(cli_command_tests DISCOVERY_MODE PRE_TEST)

# The worked examples' output, byte for byte against golden/.
add_test(NAME cli_golden_output COMMAND ${CMAKE_CURRENT_LIST_DIR}/golden_cli.sh $<TARGET_FILE:veltrix-calc>)
