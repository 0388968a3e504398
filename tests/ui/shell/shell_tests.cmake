# The shell's tests, a file per window: the start window, the about box, the product list, the
# specification windows and their printouts, the request form, the theory window; the window set
# with its routes and placement, the names a screen reader reads, and what a reader gets on screen
# (texts whole, placement, every control within reach).
add_executable(shell_tests
    ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accessible_names_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/products_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/request_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/specification_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/theory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/windowset_test.cpp
)
target_link_libraries(shell_tests PRIVATE ui_test_support ui)
# The offscreen screens the tests run on.
target_compile_definitions(shell_tests PRIVATE
    SHELL_TEST_SCREEN="${CMAKE_CURRENT_LIST_DIR}/screen.json"
    SHELL_TEST_SCREEN_FULL_HD="${CMAKE_CURRENT_LIST_DIR}/screen_full_hd.json"
    SHELL_TEST_SCREEN_720P="${CMAKE_CURRENT_LIST_DIR}/screen_720p.json")
# Printing tests wait for the printing system to deliver a PDF; each wait is bounded.
gtest_discover_tests(shell_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
# Texts drawn whole and controls within reach, again at 150 % and 200 % on a 1920 x 1080 screen.
foreach(scale 1.5 2)
    gtest_discover_tests(shell_tests DISCOVERY_MODE PRE_TEST TEST_SUFFIX "@${scale}" TEST_FILTER "*Readable*:*Reachable*"
                         TEST_LIST shell_tests_scale${scale}_TESTS
                         EXTRA_ARGS --full-hd --scale=${scale} PROPERTIES TIMEOUT 120)
    # Every control within reach on a small laptop's 1280 x 720 screen at the same scales.
    gtest_discover_tests(shell_tests DISCOVERY_MODE PRE_TEST TEST_SUFFIX "@720p@${scale}" TEST_FILTER "*Reachable*"
                         TEST_LIST shell_tests_720p_scale${scale}_TESTS
                         EXTRA_ARGS --hd-720 --scale=${scale} PROPERTIES TIMEOUT 120)
endforeach()
# Placement with the frames of a real window manager, on a private X server.
add_test(NAME shell_placement_under_window_manager
         COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/placement_under_wm.sh $<TARGET_FILE:shell_tests>)
set_tests_properties(shell_placement_under_window_manager PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
# Every control within reach on a small laptop's 1280 x 720 screen, with a desktop's panel, framed
# by a real window manager at scales 1.5 and 2: what a user of such a screen sees.
foreach(scale 1.5 2)
    add_test(NAME shell_reach_720p_under_window_manager@${scale}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/placement_under_wm.sh $<TARGET_FILE:shell_tests> 1280x720 ${scale})
    set_tests_properties(shell_reach_720p_under_window_manager@${scale}
                         PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endforeach()
