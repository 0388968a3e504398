#!/usr/bin/env bash
# Takes screenshots of the start window, the product list, a specification window, the request form,
# the theory window, the about box, the calculator's pages and the report it saves, under a virtual X
# display, by clicking through the program; then of the kept-readings windows and the
# before-and-after report, by a program of the tests' (tests/ui/readings/readings_screenshots.cpp).
# Usage: scripts/screenshots.sh [build-dir]   (needs xvfb-run, xdotool, ImageMagick's import and
# poppler's pdftoppm)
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

# The calculator: one calculation on each page, with the worked example's boiler.
click "$start" 128 124 # "Efficiency Calculator"
calc=$(window "Korvex - Veltrix")
cmenu=$(($(xdotool getwindowgeometry "$calc" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') - 323))
click "$calc" 368 $((cmenu + 164)) # "Calculate Efficiency"
shoot "$calc" calculator-efficiency.png
tab() { # index: the tabs sit along the bottom edge
    local x=(34 102 165 236)
    click "$calc" "${x[$1]}" $((cmenu + 310))
}
tab 1
click "$calc" 200 $((cmenu + 28)) # "BoilerRating"
xdotool type --delay 20 "500"
xdotool key Tab Tab
xdotool type --delay 20 "8000"
xdotool key Tab Tab
xdotool type --delay 20 "70"
xdotool key Tab
xdotool type --delay 20 "5.00"
xdotool key Tab space
settle
shoot "$calc" calculator-fuelcost.png
tab 2
click "$calc" 140 $((cmenu + 220)) # "DesiredOxygen"
xdotool key ctrl+a
xdotool type --delay 20 "3.00"
click "$calc" 400 $((cmenu + 252)) # "Calc What If"
shoot "$calc" calculator-whatif.png
tab 3
shoot "$calc" calculator-assumptions.png
tab 0

# The report the calculator saves, its page as a picture.
reports=$(mktemp -d)
click "$calc" 20 $((cmenu / 2)) # "&File"
xdotool key s # "&Save Report…"
window "Save Report" >/dev/null
xdotool key ctrl+a
xdotool type --delay 10 "$reports/report.pdf"
xdotool key Return
settle
pdftoppm -png -r 72 -singlefile "$reports/report.pdf" "$out/report"
rm -rf "$reports"
click "$calc" 20 $((cmenu / 2)) # "&File"
xdotool key Down Down Return # "&Main Menu"
settle

click "$start" 248 188 # "Exit"
wait $app || true
trap - EXIT

# The kept-readings windows and their before-and-after report, on sample readings.
"$build/tests/readings_screenshots" "$out"
"$build/tests/readings_screenshots" trend "$out/trend-dark.png" dark
QT_SCALE_FACTOR=2 "$build/tests/readings_screenshots" trend "$out/trend-scale2.png"
"$build/tests/metric_screenshots" "$out"
"$build/tests/chart_screenshots" "$out/efficiency-chart.png"
"$build/tests/chart_screenshots" "$out/efficiency-chart-dark.png" dark
QT_SCALE_FACTOR=2 "$build/tests/chart_screenshots" "$out/efficiency-chart-scale2.png"
"$build/tests/emissions_screenshots" "$out/emissions.png"
"$build/tests/emissions_screenshots" "$out/emissions-dark.png" dark
QT_SCALE_FACTOR=2 "$build/tests/emissions_screenshots" "$out/emissions-scale2.png"
"$build/tests/emissions_screenshots" "$out/emissions-report.pdf" report
pdftoppm -png -r 72 -f 2 -l 2 -singlefile "$out/emissions-report.pdf" "$out/emissions-report" # the emissions page
rm "$out/emissions-report.pdf"
pdftoppm -png -r 72 -singlefile "$out/before-after-report.pdf" "$out/before-after-report"
rm "$out/before-after-report.pdf"
echo "screenshots in $out"
