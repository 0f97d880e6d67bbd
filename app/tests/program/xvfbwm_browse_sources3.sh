#!/bin/sh
# Under an X server with a window manager: "Add to Favorites" on a folder's cell makes it a row of
# the favourites pane and Ctrl+Z takes it away again; the Recent pane shows in the left tab beside
# the sources panes; "Copy to my Catalogs..." on a photo opens the copy dialog, and choosing the
# catalogued folder Alpha copies the photo there (the original stays) and opens Alpha.
# Screens in <build>/screenshots/browse_sources3_*.png.
. "$(dirname "$0")/lib.sh"
# favourite_rows_after N: the last "rows shown favorites" count traced after line N.
favourite_rows_after() {
  tail -n +"$1" "$T/trace" | grep -F "sources: rows shown favorites " | tail -n 1 | awk '{ print $NF }'
}
browse_fresh
seen_greeting
catalogue_tool
A="$ZELK_HOME/Shoots/Alpha"
mkdir -p "$A" "$P0/Trip" || fail "cannot make the folders"
coloured_photos "$P0" 2 160x120
coloured_photos "$P0/Trip" 1 160x120
"$QC" add "$A" >/dev/null || fail "qvcatalog add $A"
"$QS" set ShowLegacyBrowseTab true --as bool >/dev/null || fail "qvsettings ShowLegacyBrowseTab"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: grid filled" 60
wait_trace "browse: cell " 60
sleep 0.5

# The Recent pane lies in the left tab, on the screen.
wait_trace "sources: recent pane " 30
set -- $(last_line "sources: recent pane " | awk '{ print $5, $6, $7, $8 }')
[ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -gt 0 ] && [ "$4" -gt 0 ] || fail "the recent pane is not on the screen: $*"
screenshot browse_sources3_start >/dev/null

# A favourite, then undone.
cell_menu_choose Trip 21   # Add to Favorites
wait_row favorites "$P0/Trip" 30
sleep 0.5
screenshot browse_sources3_favourite >/dev/null
n=$(count_lines "")
xdotool key --clearmodifiers ctrl+z
deadline=$(($(now_ms) + 30000))
until [ "$(favourite_rows_after "$n")" = 0 ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the favourite stayed after undo: $(last_line 'sources: rows shown favorites')"
  sleep 0.05
done
sleep 0.5
screenshot browse_sources3_undone >/dev/null

# Copy to my Catalogs: the dialog, Alpha chosen by typing its first letter, Return copies.
cell_menu_choose p1.jpg 22   # Copy to my Catalogs...
wait_trace "sources: copy dialog okBtn " 30
wait_window 30 --onlyvisible --all --pid "$P" --name 'Copy to My Catalogs' >/dev/null || fail "no copy dialog"
sleep 0.5
screenshot browse_sources3_copy_dialog >/dev/null
xdotool type --delay 100 A || fail "xdotool type A"
sleep 0.5
screenshot browse_sources3_copy_chosen >/dev/null
xdotool key Return
wait_trace "sources: copied to catalogue copy 0 $A" 60
[ -f "$A/p1.jpg" ] || fail "p1.jpg was not copied into Alpha"
[ -f "$P0/p1.jpg" ] || fail "the original p1.jpg is gone"
cmp -s "$A/p1.jpg" "$P0/p1.jpg" || fail "the copy differs from the original"
wait_trace "browse: location 1 $A" 60
# Alpha is shown with the copy in it.
grid_cell Alpha/p1.jpg
sleep 0.5
screenshot browse_sources3_copied >/dev/null
# The Recent pane opened: its entries show below its title.
set -- $(last_line "sources: recent pane " | awk '{ print $5, $6, $7, $8 }')
xdotool mousemove --sync $(($1 + 12)) $(($2 + 8)) click 1 || fail "xdotool click on the Recent title"
deadline=$(($(now_ms) + 30000))
until [ "$(last_line "sources: recent pane " | awk '{ print $8 }')" -gt "$4" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the recent pane did not open: $(last_line 'sources: recent pane ')"
  sleep 0.05
done
sleep 0.5
screenshot browse_sources3_recent >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
