#!/usr/bin/env bash
# Builds the CSV reader fuzzer with clang (libFuzzer, ASan, UBSan) and runs it.
#   scripts/fuzz_csv.sh [seconds]   default 60
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
dir="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DVELTRIX_FUZZ=ON -DVELTRIX_BUILD_UI=OFF -DVELTRIX_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target csv_reader_fuzzer -j "$(nproc)"
work="$(mktemp -d)"
cp "$ROOT"/fuzz/csv_corpus/* "$work"/
"$dir/fuzz/csv_reader_fuzzer" -max_total_time="$seconds" -max_len=4096 "$work"
