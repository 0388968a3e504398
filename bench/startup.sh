#!/usr/bin/env bash
# Start-up time (launch to first paint of the first window) and resident memory once shown, for the
# program and for a bare Qt Widgets program, side by side, under Xvfb and the offscreen platform.
#   bench/startup.sh [runs]     default 15; needs a build in ./build
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${1:-}" = "--xcb" ]; then
    xcb_only=1
    shift
fi
runs="${1:-15}"
program="$ROOT/build/bench/program_startup"
bare="$ROOT/build/bench/bare_startup"

measure() { # platform binary -> prints "median_ms median_rss_kib"
    local platform="$1" binary="$2" i out
    local times=() rss=()
    for ((i = 0; i < runs; i++)); do
        out=$(QT_QPA_PLATFORM="$platform" VELTRIX_BENCH_LAUNCH_NS=$(date +%s%N) "$binary" 2>/dev/null | grep shown_ms)
        times+=("$(sed -E 's/.*shown_ms=([0-9.]+).*/\1/' <<<"$out")")
        rss+=("$(sed -E 's/.*rss_kib=([0-9]+).*/\1/' <<<"$out")")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%s ", a[int((NR+1)/2)]}'
    printf '%s\n' "${rss[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

report() {
    local platform="$1"
    read -r p_ms p_rss < <(measure "$platform" "$program")
    read -r b_ms b_rss < <(measure "$platform" "$bare")
    printf '%-10s program %7.1f ms %7d KiB | bare %7.1f ms %7d KiB | ratio time %.2f memory %.2f\n' \
        "$platform" "$p_ms" "$p_rss" "$b_ms" "$b_rss" \
        "$(echo "$p_ms / $b_ms" | bc -l)" "$(echo "$p_rss / $b_rss" | bc -l)"
}

if [ -n "${xcb_only:-}" ]; then
    report xcb
    exit 0
fi
echo "median of $runs runs each"
report offscreen
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --xcb "$runs"
