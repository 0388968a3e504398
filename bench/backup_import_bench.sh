#!/usr/bin/env bash
# The store's JSON backup taken back in: `veltrix-calc store import-backup` of a backup of `rows`
# readings and of one of a tenth of them, each into a new store, end to end; the medians of the runs'
# times and peak resident memory from /usr/bin/time, and the ratio of the peaks, to show that memory
# does not grow with the backup (it is read a reading at a time).
#   bench/backup_import_bench.sh [rows] [runs] [veltrix-calc] [folder]   defaults 1000000, 3, ./build's
#   and a new temporary folder
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rows="${1:-1000000}"
runs="${2:-3}"
calc="${3:-$ROOT/build/cli/veltrix-calc}"
work="$(mktemp -d "${4:-${TMPDIR:-/tmp}}/backup-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$ROOT/bench/make_analyzer_log.py" "$work/log.csv" "$rows"
head -n $((rows / 10 + 1)) "$work/log.csv" >"$work/tenth.csv"
for part in log tenth; do
    "$calc" store import "$work/$part.csv" --site Bench --boiler B1 --no-progress \
        --database "$work/$part.sqlite" >/dev/null 2>&1 || true
    "$calc" store export "$work/$part.json" --database "$work/$part.sqlite"
    rm -f "$work/$part".sqlite*
done

measure() { # label backup -> appends "seconds kib" lines to $work/<label>
    rm -f "$work"/restored.sqlite*
    /usr/bin/time -f "%e %M" -o "$work/time" "$calc" store import-backup "$2" --database "$work/restored.sqlite"
    tail -n 1 "$work/time" >>"$work/$1"
}
for ((i = 0; i < runs; i++)); do
    measure whole "$work/log.json"
    measure tenth "$work/tenth.json"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { cut -d' ' -f1 "$work/$1" | median; }
mib() { bc -l <<<"$(cut -d' ' -f2 "$work/$1" | median) / 1024"; }
size() { bc -l <<<"$(stat -c %s "$work/$1") / 1048576"; }
echo "import-backup, $runs runs each, medians ($(nproc) cores)"
printf 'backup of %8d readings (%6.0f MiB)  %7.2f s  peak %7.1f MiB\n' "$rows" "$(size log.json)" \
    "$(seconds whole)" "$(mib whole)"
printf 'backup of %8d readings (%6.0f MiB)  %7.2f s  peak %7.1f MiB\n' "$((rows / 10))" "$(size tenth.json)" \
    "$(seconds tenth)" "$(mib tenth)"
printf 'peak memory, the whole backup / a tenth: %.2f\n' "$(bc -l <<<"$(mib whole) / $(mib tenth)")"
