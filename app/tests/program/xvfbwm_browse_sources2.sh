#!/bin/sh
# Under an X server with a window manager: a right click on a catalogued folder's row opens the
# sources menu; "Remove Cataloged Folder" asks, and Yes takes the folder out of the catalogued
# folders with its files left on disk; Ctrl+Z brings it back. A catalogued folder moved away on
# disk offers the missing-folder dialog when chosen; cancelled, the row of the folder shown is
# selected again. Screens in <build>/screenshots/browse_sources2_*.png.
. "$(dirname "$0")/lib.sh"
# row_after TEXT PATH: waits until a row of PATH in the catalog pane is traced after the last line
# holding TEXT.
row_after() {
  ra_from=$(grep -nF -- "$1" "$T/trace" | tail -n 1 | cut -d: -f1)
  ra_deadline=$(($(now_ms) + 30000))
  until tail -n +"$ra_from" "$T/trace" | grep -F "sources: row catalog " | grep -qF " $2"; do
    [ "$(now_ms)" -lt "$ra_deadline" ] || fail "no row of $2 after \"$1\""
    sleep 0.05
  done
}
browse_fresh
seen_greeting
catalogue_tool
start_shoots

# The menu of Beta's row.
source_row catalog "$B"
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on the row of $B"
wait_trace "sources: menu entry Remove_Cataloged_Folder" 30
for entry in Color Copy Paste Rename... Delete Add_Subfolder Preview_Size Show_in_File_Manager Show_Subfolder_Contents; do
  grep -qF "sources: menu entry $entry " "$T/trace" || fail "no menu entry $entry"
done
grep -F "sources: menu entry Remove_Cataloged_Folder " "$T/trace" | grep -q " enabled" ||
  fail "Remove Cataloged Folder is not enabled"
screenshot browse_sources2_menu >/dev/null
# The keyboard picks it: the enabled entries above it are Color, Copy, Rename..., Delete and Add
# Subfolder (Paste is disabled and skipped).
xdotool key --delay 80 Down Down Down Down Down Down Return || fail "xdotool keys in the menu"
wait_trace "sources: remove catalogued folder asked $B" 30
wait_window 30 --onlyvisible --all --pid "$P" --name 'Remove Cataloged Folder' >/dev/null || fail "no question"
sleep 0.5
screenshot browse_sources2_question >/dev/null
xdotool key --clearmodifiers alt+y
wait_trace "sources: catalogued folder removed $B 0" 60
# The pane reads its roots again: Alpha's row comes back, Beta's does not.
row_after "sources: catalogued folder removed" "$A"
n=$(grep -n "sources: catalogued folder removed" "$T/trace" | tail -n 1 | cut -d: -f1)
[ "$(ls "$B" | grep -c '\.jpg$')" -eq 3 ] || fail "Beta's photos are not all on disk any more"
sleep 0.3
tail -n +"$n" "$T/trace" | grep -F "sources: row catalog " | grep -qF " $B" && fail "Beta is still a row"
screenshot browse_sources2_removed >/dev/null

# Undo brings it back (and selects it).
xdotool key --clearmodifiers ctrl+z
wait_trace "sources: catalogued folder restored $B 0" 60
row_after "sources: catalogued folder restored" "$B"
screenshot browse_sources2_undone >/dev/null

# Alpha moved away on disk: choosing its row offers Locate or Delete.
mv "$A" "$A moved" || fail "cannot move Alpha"
sleep 1
source_row catalog "$A"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the row of $A"
wait_trace "sources: missing folder dialog $A" 30
wait_window 30 --onlyvisible --all --pid "$P" --name 'Cataloged Folders Dialog' >/dev/null || fail "no missing-folder dialog"
sleep 0.5
screenshot browse_sources2_missing >/dev/null
xdotool key Escape
# Cancelled: the row of the folder still shown (Beta) is selected again.
wait_trace "sources: selection reverted $B" 30
sleep 0.3
screenshot browse_sources2_reverted >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# Beta is a catalogued folder again after the undo; Alpha was kept (the dialog was cancelled).
QVSOURCES=${QVSOURCES:-$(dirname "$VINTREL")/../tools/qvsources/qvsources}
rows=$("$QVSOURCES" tree --catalog) || fail "qvsources tree --catalog"
echo "$rows" | grep -q '^row 0 .* Beta ' || fail "qvsources lists no Beta: $rows"
echo "$rows" | grep -q '^row 0 .* Alpha ' || fail "qvsources lists no Alpha: $rows"
