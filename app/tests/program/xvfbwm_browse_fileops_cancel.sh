#!/bin/sh
# Under an X server with a window manager, from a fresh home: 3000 catalogued photos, each with an
# XMP and a settings sidecar, all selected and dragged onto a folder's cell. The move runs under the
# progress window, the photos that went leaving the grid meanwhile; Return presses its Cancel: the
# run stops between photos, each photo that reached the folder arrived whole with both sidecars,
# the others never left, and Ctrl+Z brings the moved ones back. Screenshots: <build>/screenshots/browse_fileops_cancel/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_fileops_cancel
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
N=3000
coloured_photos "$P0" "$N" 64x48
i=1
while [ "$i" -le "$N" ]; do
  printf '<x:xmpmeta>p%s</x:xmpmeta>\n' "$i" >"$P0/p$i.xmp" || fail "no p$i.xmp"
  printf 'settings of p%s\n' "$i" >"$P0/p$i.zelk" || fail "no p$i.zelk"
  i=$((i + 1))
done
# A folder named to sort before the photos, so that its cell is on the first screen.
mkdir -p "$P0/0 Sub" || fail "cannot make 0 Sub"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
# The sidecars here are stand-in files the operations must carry byte for byte: the program's own
# sidecar writing, which would rewrite them after each step, is switched off.
"$QS" set BrowseSortType 4 --as int WriteNonDestructiveSidecars false --as bool >/dev/null ||
  fail "qvsettings BrowseSortType WriteNonDestructiveSidecars"
# Each photo's move held 4 ms, so that a run of 3000 lasts past the progress window's delay and the
# grid's first listings during it however fast the build.
ZELK_TEST_FILEOP_GROUP_MS=4
export ZELK_TEST_FILEOP_GROUP_MS
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "/p1.jpg" 60
sleep 0.5
# Every cell selected, then the first photo dragged onto the folder's cell: a move of all.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
xdotool key --clearmodifiers ctrl+a || fail "xdotool ctrl+a"
wait_trace "browse: selection $((N + 1)) of $((N + 1))" 60
# The folder itself left out of the selection (Ctrl+click).
grid_cell "0 Sub"
xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl+click on 0 Sub"
wait_trace "browse: selection $N of $((N + 1))" 60
n=$(count_lines "fileop: done move ")
trace_mark
cell_dragged p1.jpg "$X" "$Y"
wait_trace "fileop: begin move $N" 120
wait_window 60 --onlyvisible --pid "$P" --name 'Move Item' >/dev/null || fail "no progress window"
# The photos that went leave the grid while the rest still moves (not standing there as missing
# files until the end).
gone_deadline=$(($(now_ms) + 60000))
until tail -n +"$((MARK + 1))" "$T/trace" | grep -a "browse: grid filled " |
  awk -v all=$((N + 1)) '$NF < all { found = 1 } END { exit !found }'; do
  [ "$(now_ms)" -lt "$gone_deadline" ] || fail "the grid kept every photo while they moved"
  [ "$(count_lines "fileop: done move ")" -eq "$n" ] || fail "the move ended before the grid let a photo go"
  sleep 0.1
done
sleep 0.3
screenshot browse_fileops_cancel/1_progress >/dev/null
xdotool key Return || fail "xdotool Return"
wait_more "$n" "fileop: done move " 60
last_line "fileop: done move " | grep -q "fileop: done move 1007 " || fail "the move was not cancelled: $(last_line 'fileop: done move ')"
moved=0
for f in "$P0/0 Sub"/p*.jpg; do
  [ -f "$f" ] || continue
  stem=${f%.jpg}
  [ -f "$stem.xmp" ] && [ -f "$stem.zelk" ] || fail "$f arrived without its sidecars"
  base=$(basename "$stem")
  [ ! -e "$P0/$base.jpg" ] && [ ! -e "$P0/$base.xmp" ] && [ ! -e "$P0/$base.zelk" ] || fail "$base is on both sides"
  moved=$((moved + 1))
done
[ "$moved" -gt 0 ] && [ "$moved" -lt "$N" ] || fail "$moved of $N photos moved: the cancel was not between photos"
left=0
for f in "$P0"/p*.jpg; do
  stem=${f%.jpg}
  [ -f "$stem.xmp" ] && [ -f "$stem.zelk" ] || fail "$f stayed without its sidecars"
  left=$((left + 1))
done
[ $((moved + left)) -eq "$N" ] || fail "$moved moved and $left left of $N"
echo "moved $moved of $N before the cancel" >&2
sleep 1
screenshot browse_fileops_cancel/2_cancelled >/dev/null
us_n=$(count_lines "fileop: undo move ")
xdotool key --clearmodifiers ctrl+z || fail "xdotool ctrl+z"
wait_more "$us_n" "fileop: undo move " 60
last_line "fileop: undo move " | grep -q "fileop: undo move 0\$" || fail "the undo failed: $(last_line 'fileop: undo move ')"
[ "$(find "$P0/0 Sub" -type f | wc -l)" -eq 0 ] || fail "the undo left files in 0 Sub"
[ "$(find "$P0" -maxdepth 1 -name 'p*.jpg' | wc -l)" -eq "$N" ] || fail "not every photo is back"
sleep 1
screenshot browse_fileops_cancel/3_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
