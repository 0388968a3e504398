#!/usr/bin/env bash
# Starts the built program itself on a private X server and walks it as a person would, with the
# mouse and keyboard: start window, calculator (one typed calculation, Fuel Cost, What If), back,
# product list, a specification window, request form, theory, Exit. Passes when every window
# appears in turn and the program ends with code 0. Screenshots of the way go to $WALK_SHOTS (or a
# temporary folder).
#   walk_program.sh PROGRAM [valgrind options...]   with valgrind options, runs it under memcheck
set -euo pipefail
program="$1"
shift
if [ -z "${WALK_IN_XVFB:-}" ]; then
    WALK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$@"
fi
shots="${WALK_SHOTS:-$(mktemp -d)}"
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb
slow=1
if [ $# -gt 0 ]; then
    slow=8 # under valgrind everything takes longer
    valgrind "$@" "$program" &
else
    "$program" &
fi
app=$!
trap 'kill $app 2>/dev/null || true' EXIT

settle() { sleep "$(echo "0.5 * $slow" | bc -l)"; }
fail() {
    echo "walk failed: $*" >&2
    import -window root "$shots/failure.png" 2>/dev/null || true
    exit 1
}
# The visible window with this exact title.
window() {
    local id
    id=$(timeout $((15 * slow)) xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) ||
        fail "no visible window \"$1\""
    echo "$id"
}
visible_count() { xdotool search --onlyvisible --name "Korvex - Veltrix" 2>/dev/null | wc -l; }
expect_one_visible() { [ "$(visible_count)" -eq 1 ] || fail "$(visible_count) program windows visible after $1"; }
menu_height() { # window client_height
    echo $(($(xdotool getwindowgeometry "$1" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') - $2))
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; settle; }
shot() { import -window "$1" "$shots/$2.png" 2>/dev/null || true; }

settle
start=$(window "Korvex - Veltrix")
expect_one_visible "start-up"
shot "$start" 01-start

click "$start" 128 124 # Efficiency Calculator
calc=$(window "Korvex - Veltrix")
expect_one_visible "opening the calculator"
menu=$(menu_height "$calc" 323)
click "$calc" 200 $((menu + 52)) # the flue gas temperature
xdotool key ctrl+a
xdotool type --delay 30 "350"
xdotool key Tab Tab # through the unit selector to the oxygen
xdotool key ctrl+a
xdotool type --delay 30 "3"
click "$calc" 368 $((menu + 164)) # Calculate Efficiency
shot "$calc" 02-efficiency
click "$calc" 102 $((menu + 310)) # Fuel Cost tab
click "$calc" 200 $((menu + 28))  # the boiler rating
xdotool type --delay 30 "500"
xdotool key Tab Tab
xdotool type --delay 30 "8000"
xdotool key Tab Tab
xdotool type --delay 30 "70"
xdotool key Tab
xdotool type --delay 30 "5.00"
xdotool key Tab space
settle
shot "$calc" 03-fuel-cost
click "$calc" 165 $((menu + 310)) # What If tab
click "$calc" 400 $((menu + 252)) # Calc What If
shot "$calc" 04-what-if
click "$calc" 20 $((menu / 2)) # File
xdotool key Down Down Return  # Main Menu
settle
start=$(window "Korvex - Veltrix")
expect_one_visible "returning from the calculator"

click "$start" 360 124 # Veltrix Combustion Products
products=$(window "Korvex - Veltrix")
expect_one_visible "opening the product list"
pmenu=$(menu_height "$products" 226)
shot "$products" 05-products
click "$products" 124 $((pmenu + 36)) # QZR Stavo
stavo=$(window "Korvex - Veltrix  QZR Stavo")
expect_one_visible "opening a specification window"
click "$stavo" 384 292 # View Controller
shot "$stavo" 06-specification
click "$stavo" 384 324 # Return to Product Page
products=$(window "Korvex - Veltrix")
click "$products" 236 $((pmenu + 196)) # Main Menu
start=$(window "Korvex - Veltrix")
expect_one_visible "returning from the product list"

click "$start" 128 156 # Request For Quote
request=$(window "Korvex - Veltrix")
expect_one_visible "opening the request form"
rmenu=$(menu_height "$request" 704)
click "$request" 200 $((rmenu + 284)) # Name
xdotool type --delay 30 "<b>Pat</b> Åström"
shot "$request" 07-request
click "$request" 416 $((rmenu + 676)) # Main Menu
start=$(window "Korvex - Veltrix")

click "$start" 360 156 # Combustion Theory
theory=$(window "Korvex - Veltrix")
expect_one_visible "opening the theory window"
shot "$theory" 08-theory
click "$theory" 384 316 # Return to Main menu
start=$(window "Korvex - Veltrix")

click "$start" 248 188 # Exit
code=0
wait $app || code=$?
trap - EXIT
[ "$code" -eq 0 ] || fail "the program ended with code $code"
echo "walked every window; the program ended with code 0; screenshots in $shots"
