#!/usr/bin/env bash
# Takes screenshots of the start window, the product list, a specification window, the request form,
# the theory window and the about box under a virtual X display, by clicking through the program.
# Usage: scripts/screenshots.sh [build-dir]   (needs xvfb-run, xdotool and ImageMagick's import)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/screenshots
mkdir -p "$out"

if [ -z "${SCREENSHOTS_IN_XVFB:-}" ]; then
    SCREENSHOTS_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

"$build/app/veltrix-efficiency" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

settle() { sleep 0.7; }

# The visible top-level window with this title; with no window manager it has no frame.
window() { timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | tail -1; }

# Clicks at a point of the window's client area; menuHeight shifts it below a menu bar.
click() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
    settle
}

shoot() { # window file
    import -window "$1" "$out/$2"
}

settle
start=$(window "Korvex - Veltrix")
shoot "$start" startup.png

click "$start" 360 124 # "Veltrix Combustion Products"
products=$(window "Korvex - Veltrix")
menu=$(($(xdotool getwindowgeometry "$products" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') - 226))
shoot "$products" products.png

click "$products" 60 $((menu / 2)) # "&About" on the menu bar
about=$(window "About")
shoot "$about" about.png
click "$about" 150 191 # OK

click "$products" 356 $((menu + 36)) # "QZR Ruma"
ruma=$(window "Korvex - Veltrix  QZR Ruma")
shoot "$ruma" spec-ruma.png
click "$ruma" 384 324 # "Return to Product Page"
click "$products" 236 $((menu + 196)) # "Main Menu"

click "$start" 128 156 # "Request For Quote"
request=$(window "Korvex - Veltrix")
shoot "$request" request.png
click "$request" 416 $((menu + 676)) # "Main Menu"

click "$start" 360 156 # "Combustion Theory"
theory=$(window "Korvex - Veltrix")
shoot "$theory" theory.png
click "$theory" 384 316 # "Return to Main menu"

click "$start" 248 188 # "Exit"
wait $app || true
trap - EXIT
echo "screenshots in $out"
