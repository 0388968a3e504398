#!/usr/bin/env bash
# Builds the Debian package and checks what a Debian user gets: the program, stripped, its desktop
# entry and icon, a manual page and a copyright file; dependencies on the Qt libraries and on the
# fonts the windows are laid out for; lintian without errors. The package is then unpacked into a
# temporary folder and the program walked from there to Exit: nothing is installed on this machine.
# The clean install with apt is check_clean_root.sh.
#   check_package.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
    echo "$*" >&2
    exit 1
}
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/veltrix-efficiency ./usr/share/applications/veltrix-efficiency.desktop \
    ./usr/share/icons/hicolor/256x256/apps/veltrix-efficiency.png \
    ./usr/share/man/man1/veltrix-efficiency.1.gz \
    ./usr/share/doc/veltrix-efficiency/copyright ./usr/share/doc/veltrix-efficiency/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for package in libqt6widgets6 libqt6printsupport6 libqt6gui6 libc6 libstdc++6 fonts-liberation libqt6sql6-sqlite libqt6svg6; do
    grep -qxF "$package" <<<"$depended" || fail "the package does not depend on $package: $depends"
done

recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw "libqt6sql6-psql" <<<"$recommends" || fail "the package does not recommend libqt6sql6-psql: $recommends"

unpacked="$out/root"
dpkg-deb -x "$deb" "$unpacked"
program="$unpacked/usr/bin/veltrix-efficiency"
file -b "$program" | grep -q ", stripped" || fail "the program is not stripped: $(file -b "$program")"
# The copyright file is in the machine-readable format.
head -1 "$unpacked/usr/share/doc/veltrix-efficiency/copyright" |
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
# The manual page is well-formed: man renders it without a warning.
man_warnings=$(MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/veltrix-efficiency.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page has faults: $man_warnings"
# The desktop entry starts the installed program by name.
grep -qx "Exec=veltrix-efficiency" "$unpacked/usr/share/applications/veltrix-efficiency.desktop" ||
    fail "the desktop entry does not start veltrix-efficiency"

command -v lintian >/dev/null || fail "lintian is not installed (it is in scripts/common.sh's test packages)"
lintian_report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) ||
    fail "lintian finds errors:
$lintian_report"
[ -z "$lintian_report" ] || echo "$lintian_report"

"$here/../e2e/walk_program.sh" "$program"
echo "package $(basename "$deb") holds what it should and its program runs"
