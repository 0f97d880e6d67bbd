#!/bin/sh
# Under an X server with a window manager, from a fresh home: smart albums made with the catalogue
# tool are listed by the browse module's Smart Albums pane in name order; a click on one shows
# exactly the photos its search finds; its row menu renames it, gives it a colour label, deletes
# it (Ctrl+Z brings it back, the catalogue tool lists it again) and opens its search in the editor
# window. The screens are kept as <build>/screenshots/smart_albums/{opened,restored,editor}.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos smart_albums 4 96x64
"$QC" set --rating 3 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set --rating p1"
"$QC" set --rating 4 "$P0/p2.jpg" >/dev/null || fail "qvcatalog set --rating p2"
"$QC" set --rating 1 "$P0/p3.jpg" >/dev/null || fail "qvcatalog set --rating p3"
"$QC" smart create Best --where Rating:GreaterThanOrEqual:3 >/dev/null || fail "qvcatalog smart create Best"
"$QC" smart create "All rated" --where Rating:GreaterThanOrEqual:1 >/dev/null || fail "qvcatalog smart create All"
"$QS" set BrowseSmartAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseSmartAlbumsPaneExpanded"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "smartalbums: rows 2" 60

# smart_row NAME: sets ROW_X ROW_Y to the middle of the newest traced row NAME.
smart_row() { traced_row "smartalbums:" 0 "$1"; }
# row_menu NAME ENTRY: the row's menu, its entry ENTRY chosen.
row_menu() {
  smart_row "$1"
  trace_mark
  xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 3 || fail "xdotool right click $1"
  wait_trace_after "$MARK" "smartalbums: menu " 30
  traced_entry "smartalbums: menu" "$2"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click $2"
}

# Name order: "All rated" before "Best".
grep -a "smartalbums: row " "$T/trace" | tail -n 2 | sed 's/.*smartalbums: row //' | cut -d' ' -f7- >"$T/rows"
printf '%s\n' "All rated" "Best" | diff - "$T/rows" >/dev/null || fail "the rows: $(cat "$T/rows")"

# A click on Best: exactly p1 and p2.
smart_row Best
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Best"
wait_trace_after "$MARK" "browse: grid filled 2" 60
cells_since_mark 2
printf '%s\n' p1.jpg p2.jpg | diff - "$T/cells" >/dev/null || fail "Best's cells: $(cat "$T/cells")"
screenshot smart_albums/opened >/dev/null

# Rename: Best becomes Finest.
row_menu Best Rename
wait_window 30 --onlyvisible --pid "$P" --name 'Rename Album' >/dev/null || fail "no rename dialog"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "Finest"
xdotool key Return
wait_trace_after "$MARK" "smartalbums: rows 2" 30
"$QC" smart list Finest >/dev/null || fail "no smart album Finest in the catalogue"

# Its colour label: Red.
smart_row Finest
row_colour_red "smartalbums:"

# Delete takes it out of the catalogue; Ctrl+Z brings it back.
row_menu Finest Delete
wait_trace_after "$MARK" " albums: command delete " 60
wait_trace_after "$MARK" "smartalbums: rows 1" 60
"$QC" smart list Finest >/dev/null 2>&1 && fail "Finest is still in the catalogue after Delete"
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" " albums: command delete-undo " 60
wait_trace_after "$MARK" "smartalbums: rows 2" 60
"$QC" smart list Finest --paths >"$T/listed" || fail "qvcatalog smart list Finest after undo"
for p in p1.jpg p2.jpg; do grep -q "/$p" "$T/listed" || fail "$p is not found by Finest: $(cat "$T/listed")"; done
screenshot smart_albums/restored >/dev/null

# Edit... opens its search in the editor window.
row_menu Finest "Edit..."
wait_window 30 --onlyvisible --pid "$P" --name 'Edit Smart Album' >/dev/null || fail "no editor window"
sleep 0.5
screenshot smart_albums/editor >/dev/null
xdotool key Escape
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
