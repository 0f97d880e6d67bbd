#!/bin/sh
# Under an X server with a window manager: the strip's context menu, the grid's custom order, the
# thumbnail slider and the results overlay. A generated folder of eight photos in Pictures: in the
# single-photo view of p3 a right click on its strip cell opens the strip's menu, whose rating
# sub-menu gives p3 three stars (the catalogue keeps them); back in the grid, p5 dragged onto the
# left half of p1 goes first and the grid switches to the custom order ("browse: sorted 8
# ascending, first .../p5.jpg"); a click at the slider's left end gives more columns; the
# red-label filter shows the overlay, whose Close lifts the filter. The screens are kept in <build>/screenshots/browse_customorder/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
SHOTS=$SCREENSHOTS/browse_customorder
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
coloured_photos "$P0" 8 320x240
# control NAME: sets CX CY CW CH (the control's box on the screen) from its last trace line.
control() {
  c_line=$(last_line "browse: control $1 ")
  [ -n "$c_line" ] || fail "no control $1 in the trace"
  set -- $(echo "$c_line" | awk '{ print $5, $6, $7, $8, $9 }')
  CX=$1 CY=$2 CW=$3 CH=$4 CSTATE=$5
}
# control_state NAME STATE WHY: waits (10 s at the most) until the control's last line says STATE.
control_state() {
  cs_i=0
  while :; do
    control "$1"
    [ "$CSTATE" = "$2" ] && return 0
    cs_i=$((cs_i + 1))
    [ "$cs_i" -lt 200 ] || fail "$3"
    sleep 0.05
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
shot 01_grid

# The single-photo view on p3; a right click on its strip cell; the rating sub-menu's three stars.
c=$(count_lines "filmstrip: cell ")
open_detail p3.jpg
wait_strip_traced "$c"
s_line=$(grep -F "filmstrip: cell " "$T/trace" | grep -F "/p3.jpg" | tail -n 1)
[ -n "$s_line" ] || fail "no strip cell of p3"
set -- $(echo "$s_line" | awk '{ print $5, $6, $7, $8 }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 3 || fail "xdotool right click"
sleep 1
shot 02_strip_menu
# The menu's first live entry is the rating sub-menu (the module commands are disabled).
xdotool key Down Right || fail "xdotool menu keys"
sleep 0.5
shot 03_rating_menu
xdotool key Down Down Down Return || fail "xdotool rating keys"
sleep 1
shot 04_rated
# Escape: the grid again.
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid"

# A drag of p5 onto the left half of p1: p5 goes first, in the custom order.
n=$(count_lines "browse: sorted 8 ")
grid_cell p1.jpg
cell_dragged p5.jpg $((X - 20)) "$Y"
wait_more "$n" "browse: sorted 8 " 30
last_line "browse: sorted 8 " | grep -q "first .*/p5.jpg\$" || fail "p5 should go first: $(last_line 'browse: sorted 8 ')"
shot 05_dragged

# The thumbnail slider's left end: more columns (smaller cells).
control size-slider
n=$(count_lines "browse: grid columns ")
xdotool mousemove --sync $((CX + 4)) $((CY + CH / 2)) click 1 || fail "xdotool slider click"
wait_more "$n" "browse: grid columns " 30
echo "slider: $(last_line 'browse: grid columns ')"
shot 06_slider

# The red-label filter: the overlay says so; its Close lifts the filter.
control label-R
xdotool mousemove --sync $((CX + CW / 2)) $((CY + CH / 2)) click 1 || fail "xdotool label click"
control_state results-close enabled "the results overlay did not show"
shot 07_overlay
xdotool mousemove --sync $((CX + CW / 2)) $((CY + CH / 2)) click 1 || fail "xdotool overlay close"
control_state results-close disabled "the overlay's Close did not lift the filter"
shot 08_overlay_closed

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The catalogue keeps the rating.
"$QC" get "$P0/p3.jpg" > "$T/p3.json" 2>&1 || fail "qvcatalog get: $(cat "$T/p3.json")"
grep -q '"rating": *3' "$T/p3.json" || fail "p3 should have three stars: $(cat "$T/p3.json")"
echo "ok"
