add_executable(calculator_tests ${CMAKE_CURRENT_SOURCE_DIR}/calculator_test.cpp)
target_link_libraries(calculator_tests PRIVATE ui_test_support ui)
gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Every window, walked at random with a fixed seed.
add_executable(random_walk_tests ${CMAKE_CURRENT_SOURCE_DIR}/random_walk_test.cpp)
target_link_libraries(random_walk_tests PRIVATE ui_test_support ui shown_number)
gtest_discover_tests(random_walk_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)

# What a person reads, at the scale factors of larger screens too.
foreach(scale 1.5 2)
    gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${scale}." TEST_FILTER "Readable*"
                         TEST_LIST calculator_tests_scale${scale}_TESTS
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
# The same walk on a decimal-comma system: the program's number locale German, and the process's
# locale German too, compiled into the build folder for the C library (see locale_tests.cmake).
add_test(NAME random_walk_de_DE COMMAND random_walk_tests)
set_tests_properties(random_walk_de_DE PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED system_locales ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;VELTRIX_WALK_LOCALE=de_DE;LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8;LOCPATH=${PROJECT_BINARY_DIR}/locales")
