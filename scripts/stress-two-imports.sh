#!/usr/bin/env bash
# Two programs importing into one store at once, again and again: first into a store that is not
# there yet (both make it), then into one that both find. Every import must store all its readings;
# any "database is locked" or other failure is counted and shown. Not part of the tests: run it by
# hand after a change to how the store opens or writes.
#   scripts/stress-two-imports.sh [rounds] [rows] [veltrix-calc]   defaults 50, 20000, ./build's
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-50}"
rows="${2:-20000}"
calc="${3:-$ROOT/build/cli/veltrix-calc}"
work="$(mktemp -d "${TMPDIR:-/tmp}/two-imports.XXXXXX")"
trap 'rm -rf "$work"' EXIT

{
    echo "Fuel,Flue Temp (F),O2 (%),CO (ppm)"
    for ((i = 0; i < rows; i++)); do echo "Natural Gas,$((300 + i % 400)),4.5,$((i % 300))"; done
} >"$work/log.csv"

readings() { # database boiler -> the number of its readings
    "$calc" store list readings --site S --boiler "$2" --database "$1" | tail -n +2 | wc -l
}

failures=0
round() { # database round label: two imports into two new boilers of the store
    local db="$1" b1="B1-$2" b2="B2-$2" label="$3" status=0
    "$calc" store import "$work/log.csv" --site S --boiler "$b1" --no-progress --database "$db" \
        >/dev/null 2>"$work/first.err" &
    local first=$!
    "$calc" store import "$work/log.csv" --site S --boiler "$b2" --no-progress --database "$db" \
        >/dev/null 2>"$work/second.err" &
    local second=$!
    wait "$first" || status=1
    wait "$second" || status=1
    local got1 got2
    got1=$(readings "$db" "$b1")
    got2=$(readings "$db" "$b2")
    if [ "$status" -ne 0 ] || [ "$got1" -ne "$rows" ] || [ "$got2" -ne "$rows" ]; then
        failures=$((failures + 1))
        echo "$label: failed ($b1 $got1, $b2 $got2 of $rows each)" >&2
        cat "$work/first.err" "$work/second.err" >&2
    fi
}

for ((i = 1; i <= rounds; i++)); do
    rm -f "$work"/new.sqlite*
    round "$work/new.sqlite" "$i" "new store, round $i"
done
for ((i = 1; i <= rounds; i++)); do
    round "$work/existing.sqlite" "$i" "existing store, round $i"
done
echo "$((2 * rounds)) rounds of two imports of $rows rows at once: $failures failed"
[ "$failures" -eq 0 ]
