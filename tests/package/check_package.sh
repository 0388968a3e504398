#!/usr/bin/env bash
# Builds the Debian package, checks what it holds, installs it, starts the installed program and
# walks it to Exit, and removes the package again. Needs root (for dpkg); skipped otherwise.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package cannot be installed here"
    exit 77
fi
out="$(mktemp -d)"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/veltrix-efficiency ./usr/share/applications/veltrix-efficiency.desktop \
    ./usr/share/icons/hicolor/256x256/apps/veltrix-efficiency.png; do
    grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "the package does not depend on Qt" >&2; exit 1; }
trap 'dpkg -r veltrix-efficiency >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb" >/dev/null
"$here/../e2e/walk_program.sh" /usr/bin/veltrix-efficiency
echo "package $(basename "$deb") installs and its program runs"
