#!/bin/sh
# Under an X server with a window manager: a right click on a folder's cell, then "Create HDR...",
# asks "Batch HDR" once; Return ("Create HDR Photos") makes one merged photo inside that folder and
# none beside it.
# Screens: <build>/screenshots/browse_merges*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
mkdir -p "$P0/Brackets" || fail "cannot make Brackets"
coloured_photos "$P0" 1 160x120
coloured_photos "$P0/Brackets" 2 160x120
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5

# The folder's cell: "Create HDR..." is enabled and asks once for the whole batch.
grid_cell Brackets
n=$(count_lines "menu: item 33 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on Brackets"
wait_more "$n" "menu: item 33 " 30
menu_item 33
[ "$ENABLED" = 1 ] || fail "Create HDR is disabled on a folder: $mi_line"
screenshot browse_merges_folder_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Create HDR"
wait_window 30 --onlyvisible --pid "$P" --name '^Batch HDR$' >/dev/null || fail "no Batch HDR question"
sleep 0.3
screenshot browse_merges_batch_question >/dev/null
xdotool key Return
wait_trace "browse: batch hdr 1 folders 1 merged" 60
ls "$P0/Brackets/"*_HDR.qvphoto >/dev/null 2>&1 || fail "no merged photo in Brackets: $(ls "$P0/Brackets")"
ls "$P0/"*_HDR.qvphoto >/dev/null 2>&1 && fail "a merged photo beside the folder: $(ls "$P0")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
