#!/bin/sh
# Under an X server with a window manager, from a fresh home: two photos of the grid selected
# (a click on p1.jpg, then Ctrl+A), the share button clicked and "Copy to Folder..." chosen from
# its menu; the folder dialog takes a folder that already holds a "p1.jpg": both photos are
# rendered as full-size JPEGs in sRGB and copied there, the old file kept and the new p1 under
# a name of its own; the scratch folder is empty again once the share is over. The gallery entry
# opens the Publish dialog, which says that no gallery service is set up. Screens in
# <build>/screenshots/share_jpegs/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh share_jpegs 2
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
OUT="$T/shared"
mkdir -p "$OUT" || fail "cannot make $OUT"
printf 'older' >"$OUT/p1.jpg"

menus_start
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 2 of" 30
share_copy_to_folder 2 "$OUT" share_jpegs
deadline=$(($(now_ms) + 30000))
until [ -f "$OUT/p2.jpg" ] && [ -f "$OUT/p1 1.jpg" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photos were not copied: $(ls "$OUT" | tr '\n' ' ')"
  sleep 0.1
done
sleep 0.5
screenshot share_jpegs/copied >/dev/null
[ "$(cat "$OUT/p1.jpg")" = older ] || fail "the older p1.jpg was replaced"
for file in "$OUT/p1 1.jpg" "$OUT/p2.jpg"; do
  [ "$(identify -format '%m %w %h' "$file")" = "JPEG 320 240" ] || fail "$file is $(identify -format '%m %w %h' "$file")"
  exiftool -s -s -s -ICC_Profile:ProfileDescription "$file" | grep -q sRGB ||
    fail "$file is not tagged sRGB: $(exiftool -s -s -s -ICC_Profile:ProfileDescription "$file")"
done
share_scratch_emptied

# The gallery entry: the Publish dialog says publishing is not set up; Escape closes it.
set -- $(last_line "share: button " | sed 's/.*share: button //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the share button"
wait_trace_after "$MARK" "share: menu item Photo Gallery|" 30
sleep 0.3
set -- $(last_line "share: menu item Photo Gallery|" | sed 's/.*Photo Gallery|//')
[ "$5" = enabled ] || fail "the gallery entry is disabled in the browse"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the gallery entry"
wait_trace_after "$MARK" "publish: not set up" 30
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Publish$') || fail "no Publish dialog"
sleep 0.5
screenshot share_jpegs/publishing >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Escape || fail "xdotool key"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
