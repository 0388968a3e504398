#!/usr/bin/env bash
# Runs a command and fails when the system's printers changed meanwhile: its default printer
# (lpstat -d), its queues (lpstat -v) and every file under /etc/cups (a checksum of each file that
# can be read, owner, mode and size of every one) must be byte for byte what they were.
#   scripts/system-printers-unchanged.sh COMMAND [ARGUMENTS...]
# The command's exit status is kept when nothing changed.
set -uo pipefail

[ $# -ge 1 ] || {
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
}

# The system's scheduler is asked without any of the tests' settings.
snapshot() {
    echo "## lpstat -d"
    env -u CUPS_SERVER -u LPDEST -u PRINTER timeout 20 lpstat -d 2>&1
    echo "## lpstat -v"
    env -u CUPS_SERVER -u LPDEST -u PRINTER timeout 20 lpstat -v 2>&1
    echo "## /etc/cups"
    find /etc/cups -printf '%p %y %u %g %m %s\n' 2>&1 | LC_ALL=C sort
    find /etc/cups -type f -readable -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 -r sha256sum 2>&1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
snapshot >"$work/before"
"$@"
status=$?
snapshot >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
    echo "system-printers-unchanged: the system's printers changed while running: $*" >&2
    diff -u "$work/before" "$work/after" >&2
    exit 1
fi
echo "system-printers-unchanged: default printer, queues and /etc/cups ($(grep -c '^/etc/cups' "$work/after") entries, $(grep -c '^[0-9a-f]\{64\} ' "$work/after") checksums) are the same as before"
exit "$status"
