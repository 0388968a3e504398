#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each over a copy of its seed
# corpus, on Qt's offscreen platform. New inputs stay in the copy, under the build folder; crashes
# are written there too.
#   scripts/fuzz.sh [seconds per target] [target...]
#   default 60 seconds; targets: number_text money_forms window_chain request_form
#   FUZZ_KEEP_GOING=1 keeps fuzzing after a failing input (each is still written out), so that one
#   known fault does not end the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"
install_missing_packages clang libclang-rt-14-dev

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(number_text money_forms window_chain request_form)

dir="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DVELTRIX_FUZZ=ON -DVELTRIX_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Longest input per target: a number text is short, a filled-in form is not.
declare -A max_len=([number_text]=256 [money_forms]=64 [window_chain]=1024 [request_form]=4096)

export QT_QPA_PLATFORM=offscreen
# Qt keeps caches (fonts, locales) for the life of the process, which the leak check would report.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
keep_going=()
[ "${FUZZ_KEEP_GOING:-0}" = 1 ] && keep_going=(-fork=1 -ignore_crashes=1)
for target in "${targets[@]}"; do
    work="$dir/fuzz-runs/$target"
    mkdir -p "$work/corpus" "$work/crashes"
    cp -n "$ROOT/fuzz/corpus/$target/"* "$work/corpus/"
    echo "== $target: $seconds s"
    "$dir/fuzz/${target}_fuzzer" "${keep_going[@]}" -max_total_time="$seconds" -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$work/crashes/" "$work/corpus" 2>&1 | tee "$work/last-run.log" |
        grep -E '^(#[0-9]+:?[[:space:]]+(INITED|DONE|cov:)|stat::|INFO: fuzzed|==[0-9]+==ERROR|SUMMARY|Test unit written)' || true
    if grep -q 'Test unit written' "$work/last-run.log"; then
        echo "$target: failing inputs were found in $work/crashes; see $work/last-run.log" >&2
        failed=1
    fi
done
exit "$failed"
