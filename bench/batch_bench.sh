#!/usr/bin/env bash
# Batch throughput: veltrix-calc batch (on one thread and on the machine's cores) against `wc -l`,
# the floor of reading the file at all, and the pandas script (efficiency_pandas.py) on the same
# generated analyzer log, end to end (read, compute, write), taking turns; rows per second and peak
# resident memory of each, medians of the runs, from /usr/bin/time, and the ratios the README gives.
# Before timing, the outputs of 1, 2 and 8 threads are compared byte for byte.
#   bench/batch_bench.sh [rows] [runs] [veltrix-calc]   defaults 1000000, 5 and ./build's; needs
#   python3-pandas (Debian package)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
runs="${2:-5}"
calc="${3:-$ROOT/build/cli/veltrix-calc}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$ROOT/bench/make_analyzer_log.py" "$work/log.csv" "$rows"

measure() { # label command... -> appends "seconds kib" lines to $work/<label>
    local label="$1"
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time" >>"$work/$label" # after a "Command exited with non-zero status" line, if any
}

for threads in 1 2 8; do
    "$calc" batch "$work/log.csv" -o "$work/threads$threads.csv" --no-progress --threads "$threads" 2>/dev/null || true
done
cmp "$work/threads1.csv" "$work/threads2.csv" && cmp "$work/threads1.csv" "$work/threads8.csv" ||
    { echo "the outputs of 1, 2 and 8 threads differ" >&2; exit 1; }

for ((i = 0; i < runs; i++)); do
    measure wc wc -l "$work/log.csv"
    measure calc1 "$calc" batch "$work/log.csv" -o "$work/calc.csv" --no-progress --threads 1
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
seconds() { cut -d' ' -f1 "$work/$1" | median; }
echo "$rows rows, $runs runs each, medians ($(nproc) cores)"
report wc
report calc1
report calc
report pandas
printf 'batch / wc -l time: %.1f (one thread %.1f); batch rows/s / pandas rows/s: %.1f\n' \
    "$(bc -l <<<"$(seconds calc) / $(seconds wc)")" "$(bc -l <<<"$(seconds calc1) / $(seconds wc)")" \
    "$(bc -l <<<"$(seconds pandas) / $(seconds calc)")"
