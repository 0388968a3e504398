# The Debian package, built by cpack from this build and checked with the program walked from it.
add_test(NAME debian_package COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${PROJECT_BINARY_DIR})
set_tests_properties(debian_package PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
# The package installed by apt in a clean Debian 12 root and started from its desktop entry.
add_test(NAME debian_package_clean_root
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_clean_root.sh ${PROJECT_BINARY_DIR})
set_tests_properties(debian_package_clean_root PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
