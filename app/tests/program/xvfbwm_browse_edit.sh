#!/bin/sh
# Under an X server with a window manager: quick edits from the keyboard. A generated folder of
# six photos in Pictures; a click on a cell selects it, "3" rates it and the cell shows three
# stars (the trace's "browse: edited ... rating 3 1 cells"), Ctrl+Z takes it back (rating 0),
# Shift+click selects a range, "6" labels the range red; the catalogue holds the values after
# quit. The screens are kept in <build>/screenshots/browse_edit/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
SHOTS=$SCREENSHOTS/browse_edit
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
coloured_photos "$P0" 6 320x240

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
shot 01_grid

# A click selects the photo.
n=$(count_lines "browse: selection ")
grid_cell p2.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_more "$n" "browse: selection "
last_line "browse: selection " | grep -q "selection 1 of " || fail "one click, one photo: $(last_line 'browse: selection ')"

# "3" rates it; the cell shows three stars.
n=$(count_lines "browse: edited ")
xdotool key 3 || fail "xdotool key 3"
wait_more "$n" "browse: edited "
line=$(last_line "browse: edited ")
echo "$line" | grep -q " rating 3 1 cells" || fail "the cell does not show three stars: $line"
shot 02_rated
ms=$(echo "$line" | awk '{ print $4 }')
echo "key to repainted cell: $ms ms"

# Ctrl+Z takes it back.
n=$(count_lines "browse: undone ")
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "browse: undone "
line=$(last_line "browse: undone ")
echo "$line" | grep -q " rating 0 1 cells" || fail "undo did not bring the stars back to none: $line"
shot 03_undone

# Shift+click on p5 selects p2 to p5; "6" labels the four red.
n=$(count_lines "browse: selection ")
grid_cell p5.jpg
xdotool mousemove --sync "$X" "$Y" keydown shift click 1 keyup shift || fail "xdotool shift+click"
wait_more "$n" "browse: selection "
last_line "browse: selection " | grep -q "selection 4 of " || fail "shift+click: $(last_line 'browse: selection ')"
n=$(count_lines "browse: edited ")
xdotool key 6 || fail "xdotool key 6"
wait_more "$n" "browse: edited "
line=$(last_line "browse: edited ")
echo "$line" | grep -q " label Red 4 cells" || fail "the range is not labelled red: $line"
# Ctrl+A selects every photo.
n=$(count_lines "browse: selection ")
xdotool key ctrl+a || fail "xdotool ctrl+a"
wait_more "$n" "browse: selection "
last_line "browse: selection " | grep -q "selection 6 of 6" || fail "ctrl+a: $(last_line 'browse: selection ')"
shot 04_labelled_all_selected
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The catalogue holds the values after quit: p2 unrated (undone), p2-p5 red, p1 and p6 not.
for row in "p1 0" "p2 1" "p3 1" "p4 1" "p5 1" "p6 0"; do
  set -- $row
  got=$("$QC" get "$P0/$1.jpg" 2>/dev/null) || fail "qvcatalog get $1"
  echo "$got" | grep -q "\"label\":$2\b" || fail "$1: label $2 expected: $got"
  echo "$got" | grep -q '"rating":0\b' || fail "$1: rating 0 expected: $got"
done
echo "ok"
