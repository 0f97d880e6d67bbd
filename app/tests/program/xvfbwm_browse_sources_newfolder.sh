#!/bin/sh
# Under an X server with a window manager: "Add Subfolder" on a catalogued folder's row makes
# "untitled folder" inside it on disk through the file-operation service, whose browse delegate
# hears of it and has the folders pane reveal it: the folders above it opened, its row selected and
# scrolled to. Screens in
# <build>/screenshots/browse_sources_newfolder_*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
start_shoots

source_row catalog "$B"
trace_mark
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on the row of $B"
wait_trace "sources: menu entry Add_Subfolder" 30
grep -F "sources: menu entry Add_Subfolder " "$T/trace" | tail -n 1 | grep -q " enabled" ||
  fail "Add Subfolder is not enabled"
# The enabled entries down to it: Color, Copy, Rename..., Delete, Add Subfolder (Paste is disabled
# and skipped).
xdotool key --delay 80 Down Down Down Down Down Return || fail "xdotool keys in the menu"
wait_for_file() {
  wf_deadline=$(($(now_ms) + 30000))
  until [ -d "$1" ]; do
    [ "$(now_ms)" -lt "$wf_deadline" ] || fail "no folder $1"
    sleep 0.05
  done
}
wait_for_file "$B/untitled folder"
wait_trace "browse: new folder revealed $B/untitled folder" 30
# The folders pane opens the folders above it as their rows are read, selects it and scrolls to it.
wait_trace_after "$MARK" "sources: selected row folders " 30
tail -n +"$((MARK + 1))" "$T/trace" | grep -F "sources: selected row folders " | grep -qF " $B/untitled folder" ||
  fail "the folders pane did not select the new folder"
sleep 0.3
screenshot browse_sources_newfolder_made >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
