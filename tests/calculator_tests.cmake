add_executable(calculator_tests ${CMAKE_CURRENT_SOURCE_DIR}/calculator_test.cpp)
target_link_libraries(calculator_tests PRIVATE ui_test_support kv_ui)
gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Every window, walked at random with a fixed seed.
add_executable(random_walk_tests ${CMAKE_CURRENT_SOURCE_DIR}/random_walk_test.cpp)
target_link_libraries(random_walk_tests PRIVATE ui_test_support kv_ui)
gtest_discover_tests(random_walk_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)

# What a person reads, at the scale factors of larger screens too.
foreach(scale 1.5 2)
    gtest_discover_tests(calculator_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX "scale${scale}." TEST_FILTER "Readable*"
                         TEST_LIST calculator_tests_scale${scale}_TESTS
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
