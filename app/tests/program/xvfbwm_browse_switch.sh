#!/bin/sh
# Under an X server with a window manager: the trace of a switch between the grid and the
# single-photo view, which bench/views reads. Eight photos in Pictures; a click on p3 and Return
# switch to the single-photo view: "browse: switch detail painted <ms> ms" follows the switch's
# "browse: view detail" line and its time reaches back to before it (it counts from the switch's
# first step), then "browse: switch detail longest main-thread gap <ms> ms: <cause>"; Escape
# writes the grid's pair the same way. In the single-photo view every strip cell shows its own
# photo, p3's too. The screens are kept in <build>/screenshots/browse_switch/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_switch
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
coloured_photos "$P0" 8 320x240

# switched VIEW KEY: presses KEY and checks VIEW's pair of lines.
switched() {
  n=$(count_lines "browse: switch $1 longest main-thread gap ")
  v=$(count_lines "browse: view $1")
  xdotool key "$2" || fail "xdotool $2"
  wait_more "$n" "browse: switch $1 longest main-thread gap " 30
  painted=$(last_line "browse: switch $1 painted ")
  [ -n "$painted" ] || fail "no \"browse: switch $1 painted\" line"
  [ "$(count_lines "browse: view $1")" -gt "$v" ] || fail "no \"browse: view $1\" line for the switch"
  # The switch starts before its view line and is painted after it.
  view_ms=$(last_line "browse: view $1" | awk '{ print $1 }')
  set -- $(echo "$painted" | awk '{ print $1, $6 }')
  [ "$1" -ge "$view_ms" ] || fail "painted ($1) before the view line ($view_ms)"
  [ $(($1 - $2)) -le "$view_ms" ] || fail "the painted time ($2 ms at $1) starts after the view line ($view_ms)"
  last_line "longest main-thread gap " | grep -qE "gap [0-9]+ ms: " || fail "no gap and cause: $(last_line 'longest main-thread gap ')"
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
n=$(count_lines "browse: selection ")
grid_cell p3.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_more "$n" "browse: selection "
[ "$(count_lines "browse: switch ")" -eq 0 ] || fail "switch lines before any switch"

c=$(count_lines "filmstrip: cell ")
switched detail Return
wait_strip_traced "$c"
strip_pictured "$SHOTS/01_detail.png"
switched grid Escape
shot 02_grid
grep -F "browse: switch " "$T/trace" | sed 's/^[0-9]* //' | cut -d' ' -f1-4
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
