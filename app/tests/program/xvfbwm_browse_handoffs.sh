#!/bin/sh
# Under an X server with a window manager: two photos selected, a right click and "Open As Layers"
# asks "Open Selected Photos as Layers?"; OK hands both to the editor, which opens them as one
# photo of two layers, saved as a layered photo when the program quits.
# Screens: <build>/screenshots/browse_handoffs*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
coloured_photos "$P0" 2 320x240
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5

# p1, then p2 with Ctrl: both selected.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
grid_cell p2.jpg
xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl+click on p2"
wait_trace "browse: selection 2 of" 30
n=$(count_lines "menu: item 19 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on p2"
wait_more "$n" "menu: item 19 " 30
menu_item 19
[ "$ENABLED" = 1 ] || fail "Open As Layers is disabled with two photos: $mi_line"
screenshot browse_handoffs_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Open As Layers"
wait_window 30 --onlyvisible --pid "$P" --name '^Open Selected Photos as Layers\?$' >/dev/null ||
  fail "no Open as Layers question"
sleep 0.3
screenshot browse_handoffs_question >/dev/null
n=$(count_lines "edit: document shown")
xdotool key Return
wait_more "$n" "edit: document shown" 120
sleep 1
screenshot browse_handoffs_editor >/dev/null
# SIGTERM leaves the editor, which saves the new photo of layers without its note (no one is
# there to answer it) and ends.
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
ls "$P0"/*.qvphoto >/dev/null 2>&1 || fail "no layered photo saved: $(ls "$P0")"
exit 0
