#!/bin/sh
# Under an X server with a window manager: a right click on the cell of a folder that is not
# catalogued opens the browse context menu with "Make Cataloged Folder" enabled; choosing it shows
# the confirmation dialog, and Return catalogues the folder with "Standard Sized" previews (the
# catalogue lists it as a root after quit). A right click on a photo's cell, then "Rename File...",
# renames the photo on disk to the typed name. With
# nothing selected the menu's photo entries are disabled. Screens: <build>/screenshots/browse_commands*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
mkdir -p "$P0/Trip/Day" || fail "cannot make Trip"
coloured_photos "$P0" 2 160x120
coloured_photos "$P0/Trip" 1 160x120
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5


# The folder's cell: a right click selects it and opens the menu.
grid_cell Trip
n=$(count_lines "menu: item 20 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on Trip"
wait_more "$n" "menu: item 20 " 30
menu_item 20
[ "$ENABLED" = 1 ] || fail "Make Cataloged Folder is disabled on a folder: $mi_line"
grep -F "menu: item 38 " "$T/trace" | tail -n 1 | grep -q " Show in File Manager$" || fail "no Show in File Manager entry"
screenshot browse_commands_folder_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Make Cataloged Folder"
wait_trace "dialog: shown BRCatalogedFolderConfirmDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Make Cataloged Folder' >/dev/null || fail "no confirmation dialog"
sleep 0.3
screenshot browse_commands_dialog >/dev/null
# Return accepts: the folder is catalogued and opened, its photo a cell.
cells=$(count_lines "/Trip/p1.jpg")
xdotool key Return
wait_trace "browse: location 1 $P0/Trip" 30
wait_more "$cells" "/Trip/p1.jpg" 60
sleep 0.5

# A photo's cell: Rename File... asks for the name; the photo takes the typed one on disk.
grid_cell Trip/p1.jpg
n=$(count_lines "menu: item 17 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on p1.jpg"
wait_more "$n" "menu: item 17 " 30
menu_item 17
[ "$ENABLED" = 1 ] || fail "Rename is disabled on a photo: $mi_line"
screenshot browse_commands_photo_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Rename"
wait_trace "dialog: shown HMRenameDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Rename' >/dev/null || fail "no rename dialog"
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "sunset.jpg"
xdotool key Return
wait_trace "fileop: done rename 0 " 30
[ -f "$P0/Trip/sunset.jpg" ] && [ ! -e "$P0/Trip/p1.jpg" ] || fail "p1.jpg was not renamed to sunset.jpg on disk"

# Nothing selected (Ctrl+Shift+A deselects): the photo entries are disabled.
xdotool key --clearmodifiers ctrl+shift+a
sleep 0.3
wait_trace "browse: selection 0 of" 30
n=$(count_lines "menu: item 18 ")
# A right click on the grid's empty space, below the cells.
set -- $(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | tail -n 1 | awk '{ print $5, $6, $7, $8 }')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 + 60))" click 3 || fail "xdotool right click on empty space"
wait_more "$n" "menu: item 18 " 30
for id in 2 3 4 14 16 18 20 33; do
  menu_item $id
  [ "$ENABLED" = 0 ] || fail "entry $id is enabled with nothing selected: $mi_line"
done
screenshot browse_commands_empty_menu >/dev/null
xdotool key Escape
sleep 0.3
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
roots=$("$QC" roots) || fail "qvcatalog roots"
echo "$roots" | grep -qF "{\"path\":\"$P0/Trip\",\"policy\":3}" || fail "Trip is no catalogued folder of policy 3: $roots"

# "Make Cataloged Folder" on "/" (the command's test hook names the folder): the location warning
# is accepted, then the root-volume box says why nothing is added.
ZELK_TEST_CATALOG_FOLDER=/
export ZELK_TEST_CATALOG_FOLDER
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5
# The browse opens Trip again, where it was left: its folder Day's cell.
wait_trace "browse: cell " 60
grid_cell Trip/Day
n=$(count_lines "menu: item 20 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on Day"
wait_more "$n" "menu: item 20 " 30
menu_item 20
[ "$ENABLED" = 1 ] || fail "Make Cataloged Folder is disabled on Day: $mi_line"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Make Cataloged Folder"
wait_trace "dialog: shown BRCatalogedFolderConfirmDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Make Cataloged Folder' >/dev/null || fail "no confirmation dialog"
sleep 0.3
xdotool key Return
wait_window 30 --onlyvisible --pid "$P" --name '^Cataloged Folder$' >/dev/null || fail "no location warning for /"
sleep 0.3
xdotool key --clearmodifiers alt+y
wait_window 30 --onlyvisible --pid "$P" --name 'Cannot Index Folder' >/dev/null || fail "no root-volume box for /"
sleep 0.3
screenshot browse_commands_root_volume >/dev/null
xdotool key Return
sleep 0.3
stop TERM
unset ZELK_TEST_CATALOG_FOLDER
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
roots=$("$QC" roots) || fail "qvcatalog roots"
echo "$roots" | grep -qF '{"path":"/",' && fail "/ became a catalogued folder: $roots"
echo "$roots" | grep -qF "{\"path\":\"$P0/Trip\"," || fail "Trip is no longer catalogued: $roots"
exit 0
