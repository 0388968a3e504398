#!/usr/bin/env bash
# The command line's output for worked examples, byte for byte against golden/<name>.out: standard
# output, then standard error, then the exit status. With --write, writes the files instead.
# Usage: golden_cli.sh VELTRIX_CALC [--write]
set -uo pipefail
program=$1
write=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
failed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
while IFS=$'\t' read -r name arguments; do
    case "$name" in '#'* | '') continue ;; esac
    # The arguments are split on blanks on purpose, and run in golden/ so that input files are found.
    # shellcheck disable=SC2086
    (cd "$here/golden" && "$program" $arguments) >"$tmp/out" 2>"$tmp/err"
    status=$?
    { echo "== stdout"; cat "$tmp/out"; echo "== stderr"; cat "$tmp/err"; echo "== exit $status"; } >"$tmp/all"
    if [ "$write" = --write ]; then
        cp "$tmp/all" "$here/golden/$name.out"
    elif ! cmp -s "$tmp/all" "$here/golden/$name.out"; then
        echo "FAIL $name: veltrix-calc $arguments"
        diff "$here/golden/$name.out" "$tmp/all" | head -20
        failed=1
    fi
done <"$here/golden/commands.txt"
exit $failed
