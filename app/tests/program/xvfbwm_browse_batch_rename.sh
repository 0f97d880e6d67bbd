#!/bin/sh
# Under an X server with a window manager, from a fresh home: a catalogued folder of JPEGs with
# EXIF capture dates, each with an XMP sidecar, and a raw with its JPEG twin. Select all, right
# click ▸ "Rename 5 Items…": the dialog shows the file's own name as the template and an example;
# typing "{date_ISO}-{seq_nnn}" with the first number 7 and Return names every photo by its own
# capture date with 007, 008 … (the raw and its twin one number), the sidecars with them, the
# catalogue at the new names, each photo's settings sidecar written again where it landed; Ctrl+Z
# puts every old name back byte for byte, the settings sidecars with them. Edit > Rename... again
# with "../{filename}" is refused with "Cannot rename" and nothing moves. A screenshot after each step:
# <build>/screenshots/browse_batch_rename/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_batch_rename
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
command -v exiftool >/dev/null || fail "no exiftool to write the capture dates"
coloured_photos "$P0" 3 160x120
for i in 1 2 3; do
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:03:1$i 10:00:00" "$P0/p$i.jpg" || fail "exiftool p$i"
  printf '<x:xmpmeta>p%s</x:xmpmeta>\n' "$i" >"$P0/p$i.xmp" || fail "no p$i.xmp"
done
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/q.dng" --size 64x48 --fill chart >/dev/null || fail "dnggen"
/usr/bin/convert -size 64x48 xc:orange "$P0/q.jpg" || fail "no convert"
exiftool -q -overwrite_original "-DateTimeOriginal=2026:03:20 10:00:00" "$P0/q.jpg" "$P0/q.dng" || fail "exiftool q"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 4 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set p1"
mkdir -p "$T/before" && cp -p "$P0"/* "$T/before/" || fail "cannot keep the originals"
before=$(cd "$P0" && ls | sort | tr '\n' ' ')
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "/p3.jpg" 60
sleep 0.5

# Select all, right click ▸ "Rename N Items…".
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click p1"
wait_trace "browse: selection 1 of " 30
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 5 of " 30
screenshot browse_batch_rename/0_selected >/dev/null
cell_menu_choose p2.jpg 17
wait_trace "dialog: shown HMBatchRenameDialog 5" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Rename' >/dev/null || fail "no rename dialog"
last_line "rename: example " | grep -q "rename: example p1.jpg\$" || fail "no example of p1: $(last_line 'rename: example ')"
sleep 0.3
screenshot browse_batch_rename/1_dialog >/dev/null

# typed_template TEXT: the template field clicked, emptied and TEXT typed.
typed_template() {
  click_traced "rename: field template"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 "$1"
}
typed_template "{date_ISO}-{seq_nnn}"
wait_trace "rename: example 2026-03-11-001.jpg" 30
click_traced "rename: field start"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "7"
wait_trace "rename: example 2026-03-11-007.jpg" 30
sleep 0.3
screenshot browse_batch_rename/2_template >/dev/null
n=$(count_lines "fileop: done rename ")
trace_mark
xdotool key Return
wait_more "$n" "fileop: done rename " 30
last_line "fileop: done rename " | grep -q "fileop: done rename 0 " || fail "the rename failed: $(last_line 'fileop: done rename ')"
# The settings service writes each renamed photo's settings sidecar where it landed.
for stem in 2026-03-11-007 2026-03-12-008 2026-03-13-009 2026-03-20-010; do
  wait_trace_after "$MARK" "sidecar: write $P0/$stem.zelk" 30
done
after=$(cd "$P0" && ls | sort | tr '\n' ' ')
want="2026-03-11-007.jpg 2026-03-11-007.xmp 2026-03-11-007.zelk 2026-03-12-008.jpg 2026-03-12-008.xmp 2026-03-12-008.zelk 2026-03-13-009.jpg 2026-03-13-009.xmp 2026-03-13-009.zelk 2026-03-20-010.dng 2026-03-20-010.jpg 2026-03-20-010.zelk "
[ "$after" = "$want" ] || fail "the folder holds $after, not $want"
cmp -s "$P0/2026-03-11-007.jpg" "$T/before/p1.jpg" || fail "p1 did not keep its bytes"
"$QC" list "$P0" >"$T/list" || fail "qvcatalog list"
grep -q '/2026-03-11-007.jpg"' "$T/list" || fail "the catalogue does not hold the new name: $(cat "$T/list")"
grep -q '/p1.jpg"' "$T/list" && fail "the catalogue still holds p1.jpg"
"$QC" get "$P0/2026-03-11-007.jpg" | grep -q '"rating":4' || fail "the rating did not follow the photo"
wait_trace "/2026-03-13-009.jpg" 30
sleep 1
screenshot browse_batch_rename/3_renamed >/dev/null

# Ctrl+Z: every old name back, byte for byte; the settings sidecars go back with their photos (none
# is left under a new name) and are written again there.
n=$(count_lines "fileop: undo rename ")
trace_mark
xdotool key --clearmodifiers ctrl+z
wait_more "$n" "fileop: undo rename " 30
last_line "fileop: undo rename " | grep -q "fileop: undo rename 0\$" || fail "the undo failed: $(last_line 'fileop: undo rename ')"
for stem in p1 p2 p3 q; do
  wait_trace_after "$MARK" "sidecar: write $P0/$stem.zelk" 30
done
back=$(cd "$P0" && ls | grep -v '\.zelk$' | sort | tr '\n' ' ')
[ "$back" = "$before" ] || fail "the old names are not back: $(ls "$P0")"
[ "$(cd "$P0" && ls | grep '\.zelk$' | sort | tr '\n' ' ')" = "p1.zelk p2.zelk p3.zelk q.zelk " ] ||
  fail "the settings sidecars are not at the old names alone: $(ls "$P0")"
for f in "$T/before"/*; do cmp -s "$f" "$P0/$(basename "$f")" || fail "$(basename "$f") is not back byte for byte"; done
"$QC" get "$P0/p1.jpg" | grep -q '"rating":4' || fail "p1.jpg came back without its rating"
wait_trace "/p3.jpg" 30
sleep 1
screenshot browse_batch_rename/4_undone >/dev/null

# Edit > Rename... with the selection, and a template that would leave the folder: "Cannot
# rename", nothing moved.
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 5 of " 30
trace_mark
open_menu Edit
browse_menu_entry Edit "Rename..."
wait_trace_after "$MARK" "dialog: shown HMBatchRenameDialog 5" 30
# The last template applied, with its first number, is the one the dialog shows.
wait_trace_after "$MARK" "rename: example 2026-03-11-007.jpg" 30
typed_template "../{filename}"
sleep 0.3
xdotool key Return
wait_trace "rename: refused unsafe ../" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Cannot rename' >/dev/null || fail "no Cannot rename message"
sleep 0.3
screenshot browse_batch_rename/5_refused >/dev/null
[ "$(cd "$P0" && ls | grep -v '\.zelk$' | sort | tr '\n' ' ')" = "$before" ] &&
  [ "$(cd "$P0" && ls | grep '\.zelk$' | sort | tr '\n' ' ')" = "p1.zelk p2.zelk p3.zelk q.zelk " ] ||
  fail "a refused template moved files: $(ls "$P0")"
[ ! -e "$ZELK_HOME/p1.jpg" ] || fail "p1.jpg went out of its folder"
xdotool key Return
sleep 0.3
xdotool key Escape
stop
echo "PASS"
