# Under the system locales of users elsewhere: German and French write a decimal comma, Arabic
# (Egypt) its own digits. The locales are compiled into the build folder (no system change) and the
# C library reaches them through LOCPATH, as it would reach installed ones.
set(VELTRIX_TEST_LOCALES de_DE.UTF-8 fr_FR.UTF-8 ar_EG.UTF-8)
set(locale_dir ${PROJECT_BINARY_DIR}/locales)
add_test(NAME system_locales COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-locales.sh ${locale_dir} ${VELTRIX_TEST_LOCALES})
set_tests_properties(system_locales PROPERTIES FIXTURES_SETUP system_locales TIMEOUT 300)

# The calculator's results in digits (locale_digits_tests, built in tests/ui/calculator), first under
# US English.
add_test(NAME locale.en_US.calculator_digits COMMAND locale_digits_tests)
set_tests_properties(locale.en_US.calculator_digits PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_US.UTF-8;LANG=en_US.UTF-8")

foreach(locale IN LISTS VELTRIX_TEST_LOCALES)
    string(REGEX REPLACE "\\..*" "" short ${locale})
    set(environment "QT_QPA_PLATFORM=offscreen;LOCPATH=${locale_dir};LC_ALL=${locale};LANG=${locale}")
    if(short MATCHES "^(de|fr)_")
        list(APPEND environment "VELTRIX_EXPECT_C_DECIMAL_POINT=,")
    endif()
    # The results in digits, with the program's numbers following the system and forced to US English.
    add_test(NAME locale.${short}.calculator_digits COMMAND locale_digits_tests)
    # The whole suites of the core, the platform and the calculator, under the forced US English
    # numbers their expectations are written in, while the C library runs under the system locale.
    add_test(NAME locale.${short}.core COMMAND core_tests)
    add_test(NAME locale.${short}.platform COMMAND platform_tests "--gtest_filter=-*Print*:*print*")
    add_test(NAME locale.${short}.calculator COMMAND calculator_tests "--gtest_filter=-*Print*:*print*")
    set_tests_properties(locale.${short}.calculator_digits locale.${short}.core locale.${short}.platform
                         locale.${short}.calculator PROPERTIES
                         ENVIRONMENT "${environment}" FIXTURES_REQUIRED system_locales TIMEOUT 600)
endforeach()
