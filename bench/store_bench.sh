#!/usr/bin/env bash
# The store's import of an analyzer log against the batch on the same log: `veltrix-calc store import`
# into a new store and `veltrix-calc batch -o`, taking turns, end to end (read, compute, write); the
# medians of the runs' times and peak resident memory from /usr/bin/time, the ratio of the times, and
# the import's peak memory on a tenth of the log beside the whole, to show it does not grow with
# the rows.
#   bench/store_bench.sh [rows] [runs] [veltrix-calc] [folder]   defaults 1000000, 3, ./build's and a
#   new temporary folder (give one on another disk, or /dev/shm, to take the disk out of it)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
runs="${2:-3}"
calc="${3:-$ROOT/build/cli/veltrix-calc}"
work="$(mktemp -d "${4:-${TMPDIR:-/tmp}}/store-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$ROOT/bench/make_analyzer_log.py" "$work/log.csv" "$rows"
head -n $((rows / 10 + 1)) "$work/log.csv" >"$work/tenth.csv"

measure() { # label command... -> appends "seconds kib" lines to $work/<label>
    local label="$1"
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time" >>"$work/$label"
}
import() { # log label
    rm -f "$work"/store.sqlite*
    measure "$2" "$calc" store import "$1" --site Bench --boiler B1 --no-progress --database "$work/store.sqlite"
}

for ((i = 0; i < runs; i++)); do
    measure batch "$calc" batch "$work/log.csv" -o "$work/batch.csv" --no-progress
    import "$work/log.csv" import
    import "$work/tenth.csv" tenth
done
stored=$("$calc" store list boilers --database "$work/store.sqlite" >/dev/null && echo ok)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { cut -d' ' -f1 "$work/$1" | median; }
mib() { bc -l <<<"$(cut -d' ' -f2 "$work/$1" | median) / 1024"; }
echo "$rows rows, $runs runs each, medians ($(nproc) cores, store $stored)"
printf 'batch          %8.2f s  peak %7.1f MiB\n' "$(seconds batch)" "$(mib batch)"
printf 'store import   %8.2f s  peak %7.1f MiB\n' "$(seconds import)" "$(mib import)"
printf 'import, tenth  %8.2f s  peak %7.1f MiB\n' "$(seconds tenth)" "$(mib tenth)"
printf 'import / batch time: %.1f; import peak memory, all rows / a tenth: %.2f\n' \
    "$(bc -l <<<"$(seconds import) / $(seconds batch)")" "$(bc -l <<<"$(mib import) / $(mib tenth)")"
