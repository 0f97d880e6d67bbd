#!/bin/sh
# Under an X server with a window manager, from a fresh home: albums made with the catalogue tool
# are listed by the browse module's Albums pane with their photo counts; a click on one shows
# exactly its photos in the grid; Delete removes it with its photos' memberships and Ctrl+Z brings
# it back with them (the catalogue tool lists them again); "+" makes an album through the name
# dialog, its row menu gives it a colour label (publishing shown off while signed out), and
# "Add to Album" in the grid's menu puts the selected photo in it; "Remove from Album" takes one
# out of Trips and Ctrl+Z puts it back. The screens are kept as
# <build>/screenshots/albums_pane/{opened,deleted,restored,made,publish_off,removed}.png.
. "$(dirname "$0")/lib.sh"
# Each trace word is matched after a space: the smart albums pane's lines are "smartalbums: ...".
catalogued_photos albums_pane 5 96x64
"$QC" album create Trips "$P0/p1.jpg" "$P0/p2.jpg" "$P0/p3.jpg" >/dev/null || fail "qvcatalog album create Trips"
"$QC" album create Family "$P0/p4.jpg" >/dev/null || fail "qvcatalog album create Family"
"$QS" set BrowseAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseAlbumsPaneExpanded"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace " albums: row 0 1 " 60
wait_trace " albums: row 0 3 " 60

# album_row NAME: sets ROW_X ROW_Y to the middle of the newest traced row of the album NAME.
album_row() { traced_row " albums:" "[0-9]*" "$1"; }

# The counts as listed: Family 1, Trips 3, in name order.
grep -a " albums: row " "$T/trace" | tail -n 2 | sed 's/^[0-9]* //' | cut -d' ' -f2,4,9 >"$T/rows"
printf '%s\n' "row 1 Family" "row 3 Trips" | diff - "$T/rows" >/dev/null || fail "the rows: $(cat "$T/rows")"

# A click on Trips opens it: the grid holds exactly its three photos.
album_row Trips
trace_mark
xdotool mousemove "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Trips"
wait_trace_after "$MARK" "browse: grid filled 3" 60
wait_trace_after "$MARK" " albums: command verify" 30
cells_since_mark 3
printf '%s\n' p1.jpg p2.jpg p3.jpg | diff - "$T/cells" >/dev/null || fail "the album's cells: $(cat "$T/cells")"
screenshot albums_pane/opened >/dev/null

# Delete on the selected row takes the album out; the catalogue no longer lists it.
trace_mark
xdotool key Delete || fail "xdotool Delete"
wait_trace_after "$MARK" " albums: command delete " 60
wait_trace_after "$MARK" " albums: rows 1" 60
"$QC" album list Trips >/dev/null 2>&1 && fail "Trips is still in the catalogue after Delete"
screenshot albums_pane/deleted >/dev/null

# Ctrl+Z brings it back with its three photos.
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" " albums: command delete-undo " 60
wait_trace_after "$MARK" " albums: row 0 3 " 60
"$QC" album list Trips --paths >"$T/listed" || fail "qvcatalog album list Trips after undo"
for p in p1.jpg p2.jpg p3.jpg; do grep -q "/$p" "$T/listed" || fail "$p is not back in Trips: $(cat "$T/listed")"; done
screenshot albums_pane/restored >/dev/null

# "+" then "Create Album...": the name dialog makes the album Beach.
trace_mark
click_traced " albums: add button"
wait_trace_after "$MARK" " albums: create menu " 30
traced_entry " albums: create menu" "Create Album..."
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click Create Album..."
wait_window 30 --onlyvisible --pid "$P" --name 'New Album' >/dev/null || fail "no name dialog"
sleep 0.3
xdotool type --delay 20 "Beach"
xdotool key Return
wait_trace_after "$MARK" " albums: command create " 30
wait_trace_after "$MARK" " Beach" 30
"$QC" album list Beach >/dev/null || fail "no album Beach in the catalogue"

# Its row menu's Color entry: Red.
album_row Beach
row_colour_red " albums:"
# Signed out, the row menu shows publishing to the sync service but disabled.
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 3 || fail "xdotool right click the row"
wait_trace_after "$MARK" " albums: menu " 30
wait_trace_after "$MARK" " disabled Publish to Zelk Cloud Sync" 30
screenshot albums_pane/publish_off >/dev/null
xdotool key Escape

# The grid's menu on the photo shown (Family's p4): Add to Album, Beach.
grid_cell p4.jpg
trace_mark
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click p4.jpg"
wait_trace_after "$MARK" "menu: item -1 " 30
ata_line=$(grep -a "menu: item -1 [0-9-]* [0-9-]* [0-9]* [0-9]* 1 Add to Album\$" "$T/trace" | tail -n 1)
[ -n "$ata_line" ] || fail "no enabled Add to Album entry"
box_centre "$ata_line" 5
xdotool mousemove --sync "$X" "$Y" || fail "xdotool onto Add to Album"
wait_trace_after "$MARK" " albums: add menu " 30
traced_entry " albums: add menu" "Beach"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click Beach"
wait_trace_after "$MARK" " albums: command add 1 items" 30
wait_trace_after "$MARK" " albums: row 0 1 " 30
"$QC" album list Beach --paths | grep -q "/p4.jpg" || fail "p4.jpg is not in Beach"
screenshot albums_pane/made >/dev/null

# Trips opened again; the grid's "Remove from Album" on p1 takes it out, Ctrl+Z puts it back.
album_row Trips
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Trips again"
wait_trace_after "$MARK" "browse: grid filled 3" 60
grid_cell p1.jpg
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 click 3 || fail "xdotool right click p1.jpg"
wait_trace_after "$MARK" "menu: item 30 " 30
rfa_line=$(grep -a "menu: item 30 [0-9-]* [0-9-]* [0-9]* [0-9]* 1 Remove from Album\$" "$T/trace" | tail -n 1)
[ -n "$rfa_line" ] || fail "no enabled Remove from Album entry"
box_centre "$rfa_line" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click Remove from Album"
wait_trace_after "$MARK" " albums: command remove 1 items" 30
wait_trace_after "$MARK" " albums: row 0 2 " 30
wait_trace_after "$MARK" "browse: grid filled 2" 30
"$QC" album list Trips --paths >"$T/listed" || fail "qvcatalog album list Trips after the removal"
grep -q "/p1.jpg" "$T/listed" && fail "p1.jpg is still in Trips"
screenshot albums_pane/removed >/dev/null
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z after the removal"
wait_trace_after "$MARK" " albums: command remove-undo " 30
wait_trace_after "$MARK" " albums: row 0 3 " 30
wait_trace_after "$MARK" "browse: grid filled 3" 30
"$QC" album list Trips --paths | grep -q "/p1.jpg" || fail "p1.jpg is not back in Trips"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
