#!/usr/bin/env bash
# Runs the screen-reader checks (names, results and their announcements) under a private X server
# and session bus with AT-SPI.
set -euo pipefail
harness="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    # The server is up when xvfb-run starts us; wait until it also takes connections.
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    /usr/bin/python3 "$0" "$1"' "$here/check_accessible_names.py" "$harness"
