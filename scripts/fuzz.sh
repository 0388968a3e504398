#!/usr/bin/env bash
# Builds the number-text fuzzer with clang (libFuzzer, ASan, UBSan) and runs it.
#   scripts/fuzz.sh [seconds]   default 60
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
dir="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$dir" -DVELTRIX_FUZZ=ON -DVELTRIX_BUILD_UI=OFF -DVELTRIX_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target number_text_fuzzer -j "$(nproc)"
work="$(mktemp -d)"
cp "$ROOT"/fuzz/corpus/* "$work"/
"$dir/fuzz/number_text_fuzzer" -max_total_time="$seconds" -max_len=256 "$work"
