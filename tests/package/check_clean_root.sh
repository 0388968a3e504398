#!/usr/bin/env bash
# Installs the Debian package with apt into a clean, minimal Debian 12 root made by debootstrap in a
# temporary folder, so that apt pulls in every dependency the package declares and nothing else;
# then starts the installed program from its desktop entry's Exec line inside that root, on a private
# X server, and walks it to Exit. A missing library, font or plugin shows as a failed start or walk.
# Nothing outside the build folder and the temporary root changes; the root is removed afterwards.
# The minimal root is downloaded once and kept in the build folder.
#   check_clean_root.sh BUILD_DIR
# Skipped (exit 77) without root, debootstrap or a reachable Debian mirror.
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mirror="${VELTRIX_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "not root: no chroot can be made"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
command -v chroot >/dev/null || skip "chroot is missing"
host=${mirror#*://}
host=${host%%/*}
getent hosts "$host" >/dev/null 2>&1 || skip "the Debian mirror $host cannot be reached"

cache="$build/clean-root"
base="$cache/bookworm-minbase.tar"
mkdir -p "$cache"
if [ ! -s "$base" ]; then
    staging="$(mktemp -d)"
    if ! debootstrap --variant=minbase bookworm "$staging" "$mirror" >"$cache/debootstrap.log" 2>&1; then
        rm -rf "$staging"
        skip "debootstrap could not make a root (see $cache/debootstrap.log)"
    fi
    tar -C "$staging" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf "$staging"
fi

root="$(mktemp -d /tmp/veltrix-clean-root.XXXXXX)"
out="$(mktemp -d)"
cleanup() {
    # Whatever still runs inside the root (the program after a failure) is ended first.
    local p
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
            kill -9 "${p#/proc/}" 2>/dev/null || true
        fi
    done
    umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
    rm -rf "$root" "$out"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
cp "$deb" "$root/tmp/"

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@"
}
in_root apt-get update -qq >"$cache/apt.log" 2>&1 || skip "apt-get update failed inside the root (see $cache/apt.log)"
# Recommendations are left out: the declared dependencies alone must be enough.
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >>"$cache/apt.log" 2>&1 || {
    tail -20 "$cache/apt.log" >&2
    echo "apt could not install the package in a clean root" >&2
    exit 1
}

# Every library the program links resolves inside the root.
if in_root ldd /usr/bin/veltrix-efficiency | grep "not found"; then
    echo "libraries missing in the clean root" >&2
    exit 1
fi
# The faces the windows are laid out for are there.
in_root fc-match "Liberation Sans" | grep -q "LiberationSans" || {
    echo "Liberation Sans is not installed with the package" >&2
    exit 1
}

entry="$root/usr/share/applications/veltrix-efficiency.desktop"
[ -f "$entry" ] || { echo "no desktop entry installed" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -1)
[ -n "$exec_line" ] || { echo "the desktop entry has no Exec line" >&2; exit 1; }

# The walk starts "the program" through this launcher: the Exec line run inside the root, on the
# walk's X server (its socket is reached from the root; its cookie is copied in).
launcher="$out/launch-from-desktop-entry.sh"
cat >"$launcher" <<LAUNCH
#!/usr/bin/env bash
cp "\${XAUTHORITY:-/dev/null}" "$root/tmp/Xauthority" 2>/dev/null || true
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/bin:/bin DISPLAY="\$DISPLAY" \\
    XAUTHORITY=/tmp/Xauthority QT_QPA_PLATFORM=xcb /bin/sh -c "exec $exec_line"
LAUNCH
chmod +x "$launcher"
WALK_SHOTS="$cache/walk" "$here/../e2e/walk_program.sh" "$launcher"
echo "$(basename "$deb") installs with apt in a clean Debian 12 root and runs from its desktop entry"
