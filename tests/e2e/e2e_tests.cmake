# The real program on a real (virtual) display, walked with the mouse and keyboard.
add_test(NAME program_walk COMMAND ${CMAKE_CURRENT_LIST_DIR}/walk_program.sh $<TARGET_FILE:veltrix-efficiency>)
set_tests_properties(program_walk PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
# The What If results of the real program, drawn whole: their ink measured in a screenshot.
add_test(NAME what_if_ink COMMAND ${CMAKE_CURRENT_LIST_DIR}/what_if_ink.sh $<TARGET_FILE:veltrix-efficiency>)
set_tests_properties(what_if_ink PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
if(NOT VELTRIX_SANITIZE)
    # Valgrind cannot run a sanitized build; the plain build is the one it checks.
    add_test(NAME program_memcheck
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/memcheck_start_exit.sh $<TARGET_FILE:veltrix-efficiency>)
    set_tests_properties(program_memcheck PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()
# The program reads the user's choice of units and currency and keeps readings in the user's data
# folder: under test, both are folders of the build, so that neither the user's choices change what
# the tests see nor the tests change the user's.
set(program_folders "XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/data")
set_tests_properties(program_walk what_if_ink PROPERTIES ENVIRONMENT "${program_folders}")
if(NOT VELTRIX_SANITIZE)
    set_tests_properties(program_memcheck PROPERTIES ENVIRONMENT "${program_folders}")
endif()
# --version without a display: the version and the licences of what the program uses.
add_test(NAME program_version COMMAND ${CMAKE_CURRENT_LIST_DIR}/version.sh $<TARGET_FILE:veltrix-efficiency>
                                      ${PROJECT_VERSION})
set_tests_properties(program_version PROPERTIES TIMEOUT 60)
