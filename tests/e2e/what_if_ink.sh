#!/usr/bin/env bash
# The real program on a private X server: the worked example typed through the calculator, then a
# picture of the What If panel, whose every result must be drawn whole (tests/e2e/ink_span.py).
# The picture stays in $INK_SHOTS (or a temporary folder).
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${INK_IN_XVFB:-}" ]; then
    INK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program"
fi
shots="${INK_SHOTS:-$(mktemp -d)}"
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb
"$program" &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

settle() { sleep 0.7; }
window() { timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | tail -1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; settle; }

settle
start=$(window "Korvex - Veltrix")
click "$start" 128 124 # Efficiency Calculator
calc=$(window "Korvex - Veltrix")
menu=$(($(xdotool getwindowgeometry "$calc" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') - 323))
click "$calc" 368 $((menu + 164)) # Calculate Efficiency
click "$calc" 102 $((menu + 310)) # Fuel Cost tab
click "$calc" 200 $((menu + 28))  # the boiler rating
xdotool type --delay 20 "500"
xdotool key Tab Tab
xdotool type --delay 20 "8000"
xdotool key Tab Tab
xdotool type --delay 20 "70"
xdotool key Tab
xdotool type --delay 20 "5.00"
xdotool key Tab space # Calculate Annual Fuel Cost
settle
click "$calc" 165 $((menu + 310)) # What If tab
click "$calc" 140 $((menu + 220)) # the desired oxygen
xdotool key ctrl+a
xdotool type --delay 20 "3.00"
click "$calc" 400 $((menu + 252)) # Calc What If
import -window "$calc" "$shots/what-if.png"
kill $app 2>/dev/null || true
trap - EXIT

# The what-if panel stands at 320, 24 of the page; each result in its row, up to the unit beside it.
panel_x=320
panel_y=$((menu + 24))
/usr/bin/python3 "$here/ink_span.py" "$shots/what-if.png" \
    $((panel_x + 16)) $((panel_y + 56)) 40 16 "77.5" \
    $((panel_x + 8)) $((panel_y + 80)) 82 16 "120,941,935" \
    $((panel_x + 8)) $((panel_y + 104)) 128 16 "\$604,710" \
    $((panel_x + 1)) $((panel_y + 128)) 135 16 "\$66,709"
echo "picture in $shots/what-if.png"
