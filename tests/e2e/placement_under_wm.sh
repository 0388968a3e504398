#!/usr/bin/env bash
# Runs the shell's placement and reach tests on a private X server under a real window manager, so
# that windows have frames: each window must be centred with its frame, not by its client area.
#   placement_under_wm.sh SHELL_TESTS
# Exits 77 (skipped) when no window manager is installed.
set -euo pipefail
tests="$1"
if ! command -v openbox >/dev/null; then
    echo "openbox is not installed; placement under a window manager not checked" >&2
    exit 77
fi
if [ -z "${PLACEMENT_IN_XVFB:-}" ]; then
    PLACEMENT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$tests"
fi

# The window manager keeps its settings and state in a private home, not the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" openbox --sm-disable &
wm=$!
trap 'kill $wm 2>/dev/null || true; wait $wm 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb SHELL_TEST_WINDOW_MANAGER=1 "$tests" --gtest_filter='Placement.*:Reachable.every_window*'
