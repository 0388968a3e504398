#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
#   ./test.sh             the normal build
#   ./test.sh --sanitize  the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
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
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
