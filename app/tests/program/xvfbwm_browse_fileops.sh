#!/bin/sh
# Under an X server with a window manager, from a fresh home: the browse grid's file commands on a
# catalogued folder of JPEGs, each with an XMP and a settings sidecar beside it. Right click ▸
# Delete on a photo asks once; Return moves the photo and its settings sidecar to the Trash
# (files/ and its .trashinfo), out of the grid and the catalogue; Ctrl+Z puts them back byte for
# byte with the photo's rating and keyword, the photo selected again. Duplicate makes a
# byte-identical copy beside it with its sidecars; Ctrl+Z puts the copy in the Trash. Rename asks for a name (a taken one refused
# in the dialog); the photo and both
# sidecars take it, and Ctrl+Z gives the old names back. A drag of a photo onto the subfolder's
# cell moves it with its sidecars, the catalogue at the new path; Ctrl+Z brings them back; where
# the folder holds its name, the question keeps both, or Replace puts the one there in the Trash
# (Ctrl+Z brings both back). Right click ▸ Add Subfolder on a photo asks for the folder's name with
# the choice to move the selection into it; the photo and its sidecars go in, and Ctrl+Z takes them
# back and the folder away. A screenshot after each step:
# <build>/screenshots/browse_fileops/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_fileops
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 3 160x120
for i in 1 2 3; do
  printf '<x:xmpmeta>p%s</x:xmpmeta>\n' "$i" >"$P0/p$i.xmp" || fail "no p$i.xmp"
  printf 'settings of p%s\n' "$i" >"$P0/p$i.zelk" || fail "no p$i.zelk"
done
mkdir -p "$P0/Sub" || fail "cannot make Sub"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 4 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set p1"
"$QC" keyword add --keyword Harbour "$P0/p1.jpg" >/dev/null || fail "qvcatalog keyword p1"
# The sidecars here are stand-in files the operations must carry byte for byte: the program's own
# sidecar writing, which would rewrite them after each step, is switched off.
"$QS" set BrowseSortType 4 --as int WriteNonDestructiveSidecars false --as bool >/dev/null ||
  fail "qvsettings BrowseSortType WriteNonDestructiveSidecars"
cp "$P0/p1.jpg" "$T/p1.jpg" && cp "$P0/p1.zelk" "$T/p1.zelk" || fail "cannot keep p1"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "/p3.jpg" 60
sleep 0.5
screenshot browse_fileops/0_grid >/dev/null

# undo_step CMD: Ctrl+Z, then the service's undo of CMD succeeded.
undo_step() {
  us_n=$(count_lines "fileop: undo $1 ")
  xdotool key --clearmodifiers ctrl+z || fail "xdotool ctrl+z"
  wait_more "$us_n" "fileop: undo $1 " 30
  last_line "fileop: undo $1 " | grep -q "fileop: undo $1 0\$" || fail "the undo of $1 failed: $(last_line "fileop: undo $1 ")"
}
in_trash() { find "$ZELK_HOME" -path "*/Trash/files/$1" | grep -q .; }
trash_info() { find "$ZELK_HOME" -path "*/Trash/info/$1.trashinfo" | grep -q .; }

# Delete: one question, Return moves the photo to the Trash.
cell_menu_choose p1.jpg 18
wait_trace "dialog: shown ZarvoMessageBox trash" 30
sleep 0.3
screenshot browse_fileops/1_delete_question >/dev/null
xdotool key Return
wait_trace "fileop: done trash 0 " 30
[ ! -e "$P0/p1.jpg" ] && [ ! -e "$P0/p1.zelk" ] || fail "p1.jpg or p1.zelk still in the folder"
in_trash p1.jpg && in_trash p1.zelk || fail "p1.jpg and p1.zelk are not in the Trash's files"
trash_info p1.jpg || fail "no .trashinfo of p1.jpg"
"$QC" get "$P0/p1.jpg" 2>/dev/null | grep -q '"rating":4' && fail "the catalogue still holds p1.jpg"
sleep 1
screenshot browse_fileops/2_trashed >/dev/null
trace_mark
undo_step trash
cmp -s "$P0/p1.jpg" "$T/p1.jpg" && cmp -s "$P0/p1.zelk" "$T/p1.zelk" || fail "p1 is not back byte for byte"
wait_trace_after "$MARK" "browse: restored 1 selected" 30
in_trash p1.jpg && fail "p1.jpg is still in the Trash"
deadline=$(($(now_ms) + 30000))
until "$QC" get "$P0/p1.jpg" 2>/dev/null | grep -q '"rating":4\b'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "p1.jpg came back without its rating: $("$QC" get "$P0/p1.jpg" 2>&1)"
  sleep 0.2
done
sleep 1
screenshot browse_fileops/3_put_back >/dev/null

# Duplicate: a copy beside it; Ctrl+Z puts the copy in the Trash.
cell_menu_choose p2.jpg 16
wait_trace "fileop: done duplicate 0 " 30
cmp -s "$P0/p2.jpg" "$P0/p2 copy.jpg" && cmp -s "$P0/p2.xmp" "$P0/p2 copy.xmp" &&
  cmp -s "$P0/p2.zelk" "$P0/p2 copy.zelk" || fail "no byte-identical copy of p2 with its sidecars"
sleep 1
screenshot browse_fileops/4_duplicated >/dev/null
undo_step duplicate
[ ! -e "$P0/p2 copy.jpg" ] || fail "the copy is still in the folder"
in_trash "p2 copy.jpg" || fail "the copy is not in the Trash"
[ -f "$P0/p2.jpg" ] || fail "the original went"
sleep 1
screenshot browse_fileops/5_duplicate_undone >/dev/null

# Rename: the typed name for the photo and both sidecars; Ctrl+Z the old names.
cell_menu_choose p3.jpg 17
wait_trace "dialog: shown HMRenameDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Rename' >/dev/null || fail "no rename dialog"
sleep 0.3
# A taken name first: the dialog says so and Return does nothing.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "p1"
sleep 0.3
xdotool key Return
sleep 0.3
screenshot browse_fileops/6_rename_taken >/dev/null
[ -f "$P0/p3.jpg" ] || fail "a taken name renamed p3.jpg"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "harbour"
screenshot browse_fileops/6_rename_dialog >/dev/null
xdotool key Return
wait_trace "fileop: done rename 0 " 30
for f in harbour.jpg harbour.xmp harbour.zelk; do [ -f "$P0/$f" ] || fail "no $f after the rename"; done
[ ! -e "$P0/p3.jpg" ] && [ ! -e "$P0/p3.zelk" ] || fail "p3's files kept their names"
sleep 1
screenshot browse_fileops/7_renamed >/dev/null
undo_step rename
for f in p3.jpg p3.xmp p3.zelk; do [ -f "$P0/$f" ] || fail "no $f after the undo"; done
sleep 1
screenshot browse_fileops/8_rename_undone >/dev/null
# A drag of p2 onto the cell of Sub: the photo and its sidecars move there; Ctrl+Z brings them back.
n=$(count_lines "fileop: done move ")
grid_cell Sub
cell_dragged p2.jpg "$X" "$Y"
wait_more "$n" "fileop: done move " 30
last_line "fileop: done move " | grep -q "fileop: done move 0 3 " || fail "the move failed: $(last_line 'fileop: done move ')"
for f in p2.jpg p2.xmp p2.zelk; do
  [ -f "$P0/Sub/$f" ] && [ ! -e "$P0/$f" ] || fail "$f did not move into Sub"
done
"$QC" get "$P0/Sub/p2.jpg" >/dev/null 2>&1 || fail "the catalogue does not hold p2.jpg in Sub"
sleep 1
screenshot browse_fileops/9_moved >/dev/null
trace_mark
undo_step move
for f in p2.jpg p2.xmp p2.zelk; do
  [ -f "$P0/$f" ] && [ ! -e "$P0/Sub/$f" ] || fail "$f did not come back"
done
# Sub's cell no longer shows the photo that left it.
wait_trace_after "$MARK" "browse: folder pictures forgotten 1" 30
sleep 1
screenshot browse_fileops/10_move_undone >/dev/null

# The same drag where Sub holds a p2.jpg of its own: one question, Return keeps both (the photo
# arrives as "p2 2.jpg" with its sidecars), the file there untouched.
printf 'theirs' >"$P0/Sub/p2.jpg" || fail "cannot write Sub/p2.jpg"
n=$(count_lines "fileop: done move ")
grid_cell Sub
cell_dragged p2.jpg "$X" "$Y"
wait_trace "dialog: shown ZarvoMessageBox collision" 30
sleep 0.3
screenshot browse_fileops/11_collision_question >/dev/null
xdotool key Return
wait_more "$n" "fileop: done move " 30
last_line "fileop: done move " | grep -q "fileop: done move 0 3 " || fail "keep both failed: $(last_line 'fileop: done move ')"
[ "$(cat "$P0/Sub/p2.jpg")" = theirs ] || fail "the file in Sub was replaced"
for f in "p2 2.jpg" "p2 2.xmp" "p2 2.zelk"; do [ -f "$P0/Sub/$f" ] || fail "no Sub/$f after keep both"; done
undo_step move
[ -f "$P0/p2.jpg" ] && [ ! -e "$P0/Sub/p2 2.jpg" ] || fail "keep both was not undone"

# The same drag answered Replace: p2 takes the name, the one there goes to the Trash; Ctrl+Z puts
# p2 back and the replaced file at its place.
cp "$P0/p2.jpg" "$T/p2.jpg" || fail "cannot keep p2"
n=$(count_lines "fileop: done move ")
trace_mark
grid_cell Sub
cell_dragged p2.jpg "$X" "$Y"
wait_trace_after "$MARK" "dialog: shown ZarvoMessageBox collision" 30
wait_trace_after "$MARK" "dialog: button Replace " 30
sleep 0.5
screenshot browse_fileops/12_replace_question >/dev/null
click_traced "dialog: button Replace"
wait_more "$n" "fileop: done move " 30
last_line "fileop: done move " | grep -q "fileop: done move 0 3 " || fail "replace failed: $(last_line 'fileop: done move ')"
cmp -s "$P0/Sub/p2.jpg" "$T/p2.jpg" || fail "Sub/p2.jpg is not the photo moved in"
find "$ZELK_HOME" -path "*/Trash/files/p2*.jpg" -exec grep -l theirs {} + | grep -q . || fail "the replaced file is not in the Trash"
sleep 1
screenshot browse_fileops/13_replaced >/dev/null
undo_step move
cmp -s "$P0/p2.jpg" "$T/p2.jpg" || fail "p2 did not come back"
[ "$(cat "$P0/Sub/p2.jpg")" = theirs ] || fail "the replaced file is not back at its place"

# Add Subfolder on p3: the name typed, the move chosen (Tab to the choice, Space), Return; the
# photo and its sidecars in the new folder; Ctrl+Z takes them back and the folder away.
trace_mark
cell_menu_choose p3.jpg 27
wait_trace_after "$MARK" "dialog: shown HMRenameDialog" 60
wait_window 30 --onlyvisible --pid "$P" --name 'Add Subfolder' >/dev/null || fail "no Add Subfolder dialog"
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "Picks"
xdotool key Tab space
sleep 0.3
screenshot browse_fileops/14_add_subfolder_dialog >/dev/null
xdotool key Return
wait_trace "fileop: done newfolder 0 Picks" 30
deadline=$(($(now_ms) + 30000))
until grep -aq "browse: cell added [0-9]* $P0/Picks\$" "$T/trace"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the grid shows no cell of Picks"
  sleep 0.1
done
for f in p3.jpg p3.xmp p3.zelk; do
  [ -f "$P0/Picks/$f" ] && [ ! -e "$P0/$f" ] || fail "$f did not move into Picks"
done
sleep 1
screenshot browse_fileops/15_subfolder_added >/dev/null
undo_step newfolder
for f in p3.jpg p3.xmp p3.zelk; do [ -f "$P0/$f" ] || fail "$f did not come back from Picks"; done
[ ! -e "$P0/Picks" ] || fail "the new folder is still there"
sleep 1
screenshot browse_fileops/16_subfolder_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
