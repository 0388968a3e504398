# The shipped texts and pictures.

# Line counts, widths, characters, bitmap formats; the check's own self-test breaks each file in
# turn and must catch every break.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(SYSTEM_PYTHON3)
    add_test(NAME content_check COMMAND ${SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/content/tools/check_content.py --self-test)
endif()

if(VELTRIX_BUILD_UI)
    # The same files as the program reads them, through the compiled-in resources.
    add_executable(content_tests
        ${CMAKE_CURRENT_LIST_DIR}/content_test.cpp
    )
    target_link_libraries(content_tests PRIVATE ui_test_support content)
    gtest_discover_tests(content_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
