# The fuzz target of the CSV reader (logs/csv_reader.h) and the batch on top of it. With clang and VELTRIX_FUZZ=ON it is a libFuzzer binary
# (scripts/fuzz_csv.sh); in every build its seed corpus is replayed as a test.
file(GLOB csv_corpus CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/csv_corpus/*)
if(VELTRIX_FUZZ)
    add_executable(csv_reader_fuzzer csv_reader_fuzzer.cpp)
    target_compile_options(csv_reader_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(csv_reader_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(csv_reader_fuzzer PRIVATE logs text cli)
else()
    add_executable(csv_reader_replay csv_reader_fuzzer.cpp replay_main.cpp)
    target_link_libraries(csv_reader_replay PRIVATE logs text cli)
    add_test(NAME csv_reader_fuzz_corpus COMMAND csv_reader_replay ${csv_corpus})
endif()
