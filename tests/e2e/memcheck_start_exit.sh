#!/usr/bin/env bash
# The program's start and Exit under valgrind's memcheck: no invalid read or write may involve the
# program's own code (its namespaces calc, platform, content and ui).
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
log="$(mktemp)"
"$here/walk_program.sh" "$program" --tool=memcheck --log-file="$log" --num-callers=30 >/dev/null
invalid=$(awk '
    /^==[0-9]+== Invalid (read|write)/ { inblock = 1; block = $0 "\n"; next }
    inblock && /^==[0-9]+== *$/ { if (block ~ /(calc|platform|content|ui)::/) { print block; n++ } inblock = 0; next }
    inblock { block = block $0 "\n" }
    END { exit 0 }' "$log")
grep -E "ERROR SUMMARY" "$log" | tail -1
if [ -n "$invalid" ]; then
    echo "invalid reads or writes in the program's own code:" >&2
    echo "$invalid" >&2
    exit 1
fi
echo "no invalid reads or writes in the program's own code"
