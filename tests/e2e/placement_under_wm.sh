#!/usr/bin/env bash
# Runs the shell's placement and reach tests on a private X server under a real window manager, so
# that windows have frames: each window must be centred with its frame, not by its client area, and
# a window that does not fit must leave every control within reach with its frame on the screen.
#   placement_under_wm.sh SHELL_TESTS [WIDTHxHEIGHT SCALE]
# The screen is 1280 x 1024 at scale 1 unless given; on a given screen only the reach test runs.
# Exits 77 (skipped) when no window manager is installed.
set -euo pipefail
tests="$1"
screen="${2:-1280x1024}"
scale="${3:-1}"
if ! command -v openbox >/dev/null; then
    echo "openbox is not installed; placement under a window manager not checked" >&2
    exit 77
fi
if [ -z "${PLACEMENT_IN_XVFB:-}" ]; then
    PLACEMENT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$@"
fi

# The window manager keeps its settings and state in a private home, not the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
if [ $# -ge 3 ]; then
    # A desktop's panel along the top, 32 pixels at the scale, as a desktop keeps clear of windows:
    # the free area is what a user of such a screen has.
    mkdir -p "$home/.config/openbox"
    panel=$(awk -v scale="$scale" 'BEGIN { printf "%d", 32 * scale + 0.5 }')
    cat >"$home/.config/openbox/rc.xml" <<RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$panel</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
RC
fi
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" openbox --sm-disable &
wm=$!
trap 'kill $wm 2>/dev/null || true; wait $wm 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start" >&2; exit 1; }

if [ $# -ge 3 ]; then
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" SHELL_TEST_WINDOW_MANAGER=1 "$tests" \
        --gtest_filter='Reachable.every_window*'
else
    QT_QPA_PLATFORM=xcb SHELL_TEST_WINDOW_MANAGER=1 "$tests" --gtest_filter='Placement.*:Reachable.every_window*'
fi
