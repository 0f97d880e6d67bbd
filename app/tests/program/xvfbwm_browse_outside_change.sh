#!/bin/sh
# Under an X server with a window manager: the grid follows another program's change of the
# catalogue and goes on following the disk. Six photos in a catalogued Pictures; while the grid
# shows them, `qvcatalog set --rating 4 p2.jpg` (another process) gives p2's cell four gold stars
# ("browse: outside commit"); then a photo rewritten on disk (a mv over p5.jpg) has its cell renewed
# and a new file becomes a cell, each within 3 s. The screens are kept in <build>/screenshots/browse_outside_change/.
. "$(dirname "$0")/lib.sh"
catalogued_photos browse_outside_change 6 1200x800

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
grid_cell p2.jpg
SHOT=$(shot 01_grid) || exit 1
before=$(gold "$SHOT" p2.jpg)
[ "$before" -lt 10 ] || fail "p2 shows gold stars before its rating: $before pixels"

# Another process rates p2: the grid reads the marks it shows again.
n=$(count_lines "browse: outside commit")
t0=$(now_ms)
"$QC" set --rating 4 "$P0/p2.jpg" >/dev/null || fail "qvcatalog set"
wait_more "$n" "browse: outside commit" 10
deadline=$(($(now_ms) + 5000))
while :; do
  SHOT=$(shot 02_rated_outside) || exit 1
  after=$(gold "$SHOT" p2.jpg)
  [ "$after" -gt 40 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "p2's cell shows no rating after another process set it ($after gold pixels)"
  sleep 0.2
done
echo "outside rating: p2's stars shown $(($(now_ms) - t0)) ms after qvcatalog set ($before -> $after gold pixels)"

# The folder watch goes on: a photo rewritten on disk, then a new one.
n=$(count_lines "browse: cell renewed")
/usr/bin/convert -size 1200x800 xc:white "$T/p5.jpg" || fail "no convert"
t0=$(now_ms)
mv "$T/p5.jpg" "$P0/p5.jpg" || fail "mv"
wait_more "$n" "browse: cell renewed" 3
last_line "browse: cell renewed" | grep -qF "/p5.jpg" || fail "another cell renewed: $(last_line "browse: cell renewed")"
echo "rewritten p5: cell renewed $(($(now_ms) - t0)) ms after the mv"
n=$(count_lines "browse: cell added")
t0=$(now_ms)
/usr/bin/convert -size 1200x800 xc:black "$P0/p7.jpg" || fail "no convert"
wait_more "$n" "browse: cell added" 3
last_line "browse: cell added" | grep -qF "/p7.jpg" || fail "another cell added: $(last_line "browse: cell added")"
echo "new p7: cell added $(($(now_ms) - t0)) ms after it was written"
sleep 0.5
shot 03_followed >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
