#!/usr/bin/env bash
# Compiles system locales into a private folder, for tests that run under another locale without
# installing it system-wide: point LOCPATH at the folder. Needs localedef and Debian's "locales"
# package (its locale sources); root is not needed.
#   scripts/make-locales.sh DIR LOCALE...     e.g. DIR de_DE.UTF-8 ar_EG.UTF-8
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 DIR LOCALE..." >&2; exit 2; }
dir="$1"
shift
command -v localedef >/dev/null || { echo "make-locales: localedef is missing (libc-bin)" >&2; exit 1; }
[ -d /usr/share/i18n/locales ] || { echo "make-locales: locale sources missing: install the locales package" >&2; exit 1; }
mkdir -p "$dir"
for name in "$@"; do
    [ -f "$dir/$name/LC_NUMERIC" ] && continue
    # localedef writes into the folder it is given; a warning about the source is not a failure.
    localedef --no-archive -i "${name%%.*}" -f "${name#*.}" "$dir/$name" 2>/dev/null || [ -f "$dir/$name/LC_NUMERIC" ] || {
        echo "make-locales: could not compile $name" >&2
        exit 1
    }
done
# Proof that the C library finds them there.
for name in "$@"; do
    answer=$(LOCPATH="$dir" LC_ALL="$name" locale -k decimal_point 2>&1)
    ! grep -q "Cannot" <<<"$answer" || {
        echo "make-locales: the C library does not load $name from $dir" >&2
        exit 1
    }
done
