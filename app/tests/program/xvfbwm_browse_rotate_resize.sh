#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run unprivileged: a
# catalogued photo p1 given resize settings with qvresize ("200 %, 8 x 10 in tiles, Reflect wrap")
# beside p2 without any; p1 selected and Photo > Rotate 90° Clockwise clicked twice by the menu's
# traced entry, Ctrl+Z, once more, then Edit > Undo: the photo's stored resize settings turned with
# it once (its tiles 10 x 8 in), p2 still without resize settings; the trace says each turn of the
# settings.
# Screens in <build>/screenshots/rotate_resize/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/rotate_resize
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
textured_photos "$P0" 2 600x400
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
"$QR" set "$P0/p1.jpg" --percent 200 --tile-size 8 10 in --wrap reflect | grep -q '"stored":true' ||
  fail "qvresize set p1"
"$QR" info "$P0/p1.jpg" | grep -q '"tileHeight":10,"tileWidth":8' || fail "p1's tiles before: $("$QR" info "$P0/p1.jpg")"

program_unprivileged
menus_start
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
wait_trace "browse: selection 1 of" 30
screenshot rotate_resize/selected >/dev/null

# rotate_cw: Photo > Rotate 90° Clockwise by the entry the menu's opening traced, and the turn of
# the photo's resize settings.
rotate_cw() {
  rc_n=$(count_lines "resize: rotated ")
  trace_mark
  open_menu Photo
  wait_trace_after "$MARK" "browse: menu item Photo|Rotate 90" 30
  rc_line=$(grep -a "browse: menu item Photo|Rotate 90.* Clockwise " "$T/trace" | grep -v Counter | tail -n 1)
  set -- ${rc_line#*" Clockwise "}
  [ "$5" = enabled ] || fail "Rotate 90° Clockwise is disabled: $rc_line"
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Rotate 90° Clockwise"
  wait_more "$rc_n" "resize: rotated "
  last_line "resize: rotated " | grep -q "resize: rotated 1 photos 0" || fail "the turn: $(last_line "resize: rotated ")"
}
rotate_cw
rotate_cw
screenshot rotate_resize/turned_twice >/dev/null
# Ctrl+Z takes the second turn back (the key works without the menu opened first); turned again,
# Edit > Undo takes that back: the settings turn back with the photo each time.
n=$(count_lines "browse: undo ")
xdotool key --clearmodifiers ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "browse: undo "
rotate_cw
n=$(count_lines "browse: undo ")
trace_mark
open_menu Edit
wait_trace_after "$MARK" "browse: menu item Edit|Undo " 30
line=$(grep -aF "browse: menu item Edit|Undo " "$T/trace" | tail -n 1)
set -- ${line#*"Edit|Undo "}
[ "$5" = enabled ] || fail "Edit > Undo is disabled: $line"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Undo"
wait_more "$n" "browse: undo "
screenshot rotate_resize/undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# One turn stays: the 8 x 10 in tiles are 10 x 8 in, the wrap kept; p2 was given none.
info=$("$QR" info "$P0/p1.jpg")
echo "$info" | grep -q '"tileHeight":8,"tileWidth":10' || fail "p1's tiles after two turns and an undo: $info"
echo "$info" | grep -q '"wrap":true' || fail "p1's wrap after the turns: $info"
"$QR" info "$P0/p2.jpg" | grep -q '"resize":false' || fail "p2 was given resize settings: $("$QR" info "$P0/p2.jpg")"
