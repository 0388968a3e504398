#!/usr/bin/env bash
# The program's --version without any display: the version, the Qt it runs on, and the licences of
# the Qt libraries and fonts it uses; it exits 0 and opens no window.
#   version.sh PROGRAM VERSION
set -euo pipefail
program="$1"
version="$2"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
fail=0
expect() {
    grep -qF -- "$1" <<<"$out" || { echo "--version does not say: $1" >&2; fail=1; }
}
[ "$(head -n 1 <<<"$out")" = "veltrix-efficiency $version" ] || { echo "first line: $(head -n 1 <<<"$out")" >&2; fail=1; }
qt=$(dpkg-query -W -f '${Version}' libqt6core6 2>/dev/null | sed 's/[+~-].*//' || true)
[ -z "$qt" ] || expect "Qt $qt (Qt Core, Qt GUI, Qt Widgets, Qt Print Support"
expect "GNU Lesser General Public License, version 3 (LGPL-3.0-only)"
expect "Liberation Sans and Liberation Sans Narrow fonts"
expect "GNU General Public License, version 2, with the exception"
expect "Apache License, version 2.0"
# Every Qt library the program is linked with is named.
for library in $(ldd "$program" | grep -o 'libQt6[A-Za-z]*' | sort -u); do
    case "$library" in
    libQt6Core) expect "Qt Core" ;;
    libQt6Gui) expect "Qt GUI" ;;
    libQt6Widgets) expect "Qt Widgets" ;;
    libQt6PrintSupport) expect "Qt Print Support" ;;
    libQt6Sql) expect "Qt SQL with its SQLite" ;;
    libQt6Svg) expect "Qt SVG" ;;
    libQt6DBus) expect "Qt D-Bus" ;;
    *) echo "linked with $library, which --version does not name" >&2; fail=1 ;;
    esac
done
if ldd "$program" | grep -q 'libsqlite3'; then expect "SQLite library"; fi
if ldd "$program" | grep -q 'libpq\.'; then expect "PostgreSQL client library"; fi
[ $fail -eq 0 ] && echo "--version: $(wc -l <<<"$out") lines, all expected"
exit $fail
