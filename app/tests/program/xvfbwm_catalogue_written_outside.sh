#!/bin/sh
# Under an X server with a window manager: a catalogue another program wrote while Vintrel was
# closed opens as it is. Six photos in a catalogued Pictures; the sqlite3 shell rates p2 4 in the
# closed file. The start asks nothing and checks nothing whole (no recovery question, no check in
# the log), the grid shows p2's four gold stars (the shell's write), and a click on p3's cell and
# the key 3 rate it in the catalogue. The screens are kept in
# <build>/screenshots/catalogue_written_outside/.
. "$(dirname "$0")/lib.sh"
catalogued_photos catalogue_written_outside 6 1200x800
command -v sqlite3 >/dev/null || fail "sqlite3 shell missing (scripts/packages.txt)"
db=$(find "$ZELK_HOME" -path '*/ExploreService/Core/catalog.sqlite' | head -n 1)
[ -n "$db" ] || fail "no catalogue file"
sqlite3 "$db" "UPDATE photo SET rating = 4 WHERE item_id = (SELECT id FROM item WHERE name = 'p2.jpg');" ||
  fail "the shell's UPDATE"
rating() { "$QC" get "$P0/$1" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
[ -z "$(windows --onlyvisible --name '^Recover Photo Catalog\?$')" ] || fail "the start asked to recover the catalogue"
! grep -qE "checked whole|quick check" "$(log)" || fail "the start checked the catalogue: $(grep -E "checked whole|quick check" "$(log)")"
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
grid_cell p2.jpg
SHOT=$(shot 01_grid) || exit 1
shown=$(gold "$SHOT" p2.jpg)
[ "$shown" -gt 40 ] || fail "p2's cell shows no stars after the shell rated it ($shown gold pixels)"
[ "$(gold "$SHOT" p3.jpg)" -lt 10 ] || fail "p3 shows stars before its rating"

# The file taken as it is also takes our writes: p3 clicked and rated 3.
grid_cell p3.jpg
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click"
n=$(count_lines "browse: edited")
xdotool key 3 || fail "xdotool 3"
wait_more "$n" "browse: edited" 20
[ "$(rating p3.jpg)" = 3 ] || fail "the catalogue says $(rating p3.jpg) for p3 after the key 3"
deadline=$(($(now_ms) + 5000))
while :; do
  SHOT=$(shot 02_rated) || exit 1
  [ "$(gold "$SHOT" p3.jpg)" -gt 30 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "p3's cell shows no stars after the key 3"
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(rating p2.jpg)" = 4 ] || fail "p2's rating from the shell is gone: $(rating p2.jpg)"
[ -z "$(find "$(dirname "$db")" -name 'catalog.sqlite.damaged-*')" ] || fail "a catalogue was set aside"
echo "PASS: the shell's rating shown ($shown gold pixels), p3 rated in the program"
