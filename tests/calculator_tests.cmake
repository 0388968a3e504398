add_executable(calculator_tests ${CMAKE_CURRENT_SOURCE_DIR}/calculator_test.cpp)
target_link_libraries(calculator_tests PRIVATE ui_test_support kv_ui)
gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Every window, walked at random with a fixed seed.
add_executable(random_walk_tests ${CMAKE_CURRENT_SOURCE_DIR}/random_walk_test.cpp)
target_link_libraries(random_walk_tests PRIVATE ui_test_support kv_ui shown_number)
gtest_discover_tests(random_walk_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
# The same walk on a decimal-comma system: the program's number locale German, and the process's
# locale German too where the C library has it (the walk must not depend on whether it does).
add_test(NAME random_walk_de_DE COMMAND random_walk_tests)
set_tests_properties(random_walk_de_DE PROPERTIES TIMEOUT 600 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;VELTRIX_WALK_LOCALE=de_DE;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")
