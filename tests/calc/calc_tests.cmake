# The calculation core's tests: the models against their tables, the locale check that guards the
# core's build, and the efficiency's powers against the form they replaced.
add_executable(core_tests
    ${CMAKE_CURRENT_LIST_DIR}/bounded_real_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emissions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flue_gas_test.cpp
)
target_link_libraries(core_tests PRIVATE calc GTest::gtest GTest::gtest_main)
gtest_discover_tests(core_tests DISCOVERY_MODE PRE_TEST)

# The locale check that guards the core's build must catch what it is there to catch.
add_library(locale_check_canary OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/locale_check_canary.cpp
)
add_test(NAME locale_check_catches_locale_dependent_calls
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-locale-free.sh $<TARGET_OBJECTS:locale_check_canary>)
set_tests_properties(locale_check_catches_locale_dependent_calls PROPERTIES WILL_FAIL TRUE)
add_test(NAME locale_check_names_what_it_found
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-locale-free.sh $<TARGET_OBJECTS:locale_check_canary>)
set_tests_properties(locale_check_names_what_it_found PROPERTIES
    PASS_REGULAR_EXPRESSION "_ZNSt7__cxx1119basic_ostringstream.*snprintf.*strtod")

# The efficiency's powers against the exp(n ln T) form they replaced: the shown digits must agree;
# and its two roads against each other, to the bit.
# bench/ times the same reference.
add_executable(efficiency_equivalence
    ${CMAKE_CURRENT_LIST_DIR}/equivalence/efficiency_equivalence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/equivalence/efficiency_reference.cpp
    ${CMAKE_CURRENT_LIST_DIR}/equivalence/efficiency_reference.h
)
target_link_libraries(efficiency_equivalence PRIVATE calc)
add_test(NAME efficiency_equivalence COMMAND efficiency_equivalence 2000000 100000)
set_tests_properties(efficiency_equivalence PROPERTIES TIMEOUT 600)
