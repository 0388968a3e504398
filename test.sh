#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
#   ./test.sh             the normal build
#   ./test.sh --sanitize  the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --threads   the layers without Qt (calc, model, logs, cli) built with ThreadSanitizer, and
#                         the tests of the batch's threads and of the CSV reader under it
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/common.sh"

mode="${1:-normal}"
install_missing_packages "${VELTRIX_PACKAGES[@]}"
# Printing tests print through a print scheduler of their own, which ctest starts and stops
# (scripts/print-scheduler.sh); the system's printers are left alone.

export QT_QPA_PLATFORM=offscreen
case "$mode" in
    normal)
        dir="$ROOT/build"
        configure_and_build "$dir"
        ;;
    --sanitize)
        dir="$ROOT/build-sanitize"
        configure_and_build "$dir" -DVELTRIX_SANITIZE=ON -DVELTRIX_BUILD_BENCH=OFF
        export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        ;;
    --threads)
        # Only the Qt-free layers: the batch is where threads run, and this keeps CI short.
        dir="$ROOT/build-tsan"
        cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WARNINGS_AS_ERRORS=ON \
            -DVELTRIX_SANITIZE_THREAD=ON -DVELTRIX_BUILD_UI=OFF -DVELTRIX_BUILD_BENCH=OFF
        cmake --build "$dir" -j "$(nproc)" --target cli_core_tests logs_tests csv_reader_replay
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
        ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -R 'Batch\.|CsvReader|csv_reader'
        exit
        ;;
    *)
        echo "usage: $0 [--sanitize | --threads]" >&2
        exit 2
        ;;
esac
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
