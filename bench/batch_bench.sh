#!/usr/bin/env bash
# Batch throughput: veltrix-calc batch against the pandas script (efficiency_pandas.py) on the same
# generated analyzer log, end to end (read, compute, write), taking turns; rows per second and peak
# resident memory of each, medians of the runs, from /usr/bin/time.
#   bench/batch_bench.sh [rows] [runs]     defaults 1000000 and 5; needs a build in ./build and
#   python3-pandas (Debian package)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
runs="${2:-5}"
calc="$ROOT/build/cli/veltrix-calc"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$ROOT/bench/make_analyzer_log.py" "$work/log.csv" "$rows"

measure() { # label command... -> appends "seconds kib" lines to $work/<label>
    local label="$1"
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time" >>"$work/$label" # after a "Command exited with non-zero status" line, if any
}

for ((i = 0; i < runs; i++)); do
    measure calc "$calc" batch "$work/log.csv" -o "$work/calc.csv" --no-progress
    measure pandas /usr/bin/python3 "$ROOT/bench/efficiency_pandas.py" "$work/log.csv" "$work/pandas.csv"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {
    local label="$1" seconds kib
    seconds=$(cut -d' ' -f1 "$work/$label" | median)
    kib=$(cut -d' ' -f2 "$work/$label" | median)
    printf '%-8s %8.2f s  %10.0f rows/s  peak %7.1f MiB\n' "$label" "$seconds" "$(bc -l <<<"$rows / $seconds")" \
        "$(bc -l <<<"$kib / 1024")"
}
echo "$rows rows, $runs runs each, medians"
report calc
report pandas
