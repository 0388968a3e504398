#!/bin/bash
# The program's layers as its #include lines draw them, and a check that they keep their order.
#
#   scripts/layers.sh          prints the graph: "from -> to (number of includes)", one arrow a line
#   scripts/layers.sh --check  prints every include that goes against the layers and fails if any does
#
# The layers, lowest first: text (the small text helpers) uses the standard library alone; calc
# computes; model holds the flows and the table of a reading's values; logs reads analyzers' logs
# into readings of the model (both still standard C++); store keeps readings; platform is our layer
# over Qt; the front ends ui/ and cli/ stand on them and never on each other. Within ui/, a window's folder includes its own files, the shared ones at ui/'s root
# and the reports; only the window set (ui/shell/windowset*) brings the windows together.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# What each folder may include besides itself.
declare -A allowed=(
    [text]=""
    [logs]="model calc text"
    [calc]="text"
    [model]="calc text"
    [content]=""
    [store]="model calc text logs"
    [platform]="model calc text content"
    [cli]="model calc text logs store"
    [ui]="platform model calc text store content logs"
    [app]="ui platform content"
)
window_folders="calculator readings charts emissions shell"

# "file included" for every project include of the program's folders.
includes() {
    for folder in "${!allowed[@]}"; do
        [ -d "$folder" ] || continue
        grep -rHo --include='*.h' --include='*.cpp' '^#include "[a-z_]*/[^"]*"' "$folder" |
            sed -E 's/:#include "([^"]*)"/ \1/'
    done
}

check() {
    local bad=0 file target from to
    while read -r file target; do
        from="${file%%/*}"
        to="${target%%/*}"
        [ "$from" = "$to" ] || [[ " ${allowed[$from]} " == *" $to "* ]] || {
            echo "$file includes $target: $from may not stand on $to"
            bad=1
        }
        if [ "$from" = ui ] && [ "$to" = ui ]; then
            local own="${file#ui/}" other="${target#ui/}"
            own="${own%%/*}"
            other="${other%%/*}"
            if [[ " $window_folders " == *" $own "* && " $window_folders " == *" $other "* && "$own" != "$other" ]] &&
                [[ "$file" != ui/shell/windowset* ]]; then
                echo "$file includes $target: only the window set brings windows together"
                bad=1
            fi
        fi
    done < <(includes)
    return $bad
}

graph() {
    includes | awk '{
        split($1, f, "/"); split($2, t, "/")
        from = f[1]; to = t[1]
        if (from == "ui" && f[3] != "") from = "ui/" f[2]
        if (to == "ui" && t[3] != "") to = "ui/" t[2]
        if (from != to) count[from " -> " to]++
    } END { for (arrow in count) print arrow " (" count[arrow] ")" }' | sort
}

case "${1:-}" in
--check) check ;;
"") graph ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
