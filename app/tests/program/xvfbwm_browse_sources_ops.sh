#!/bin/sh
# Under an X server with a window manager: in the "Catalog" tab's pane a catalogued folder dragged
# onto another is moved into it on disk (nothing replaced, the catalogue following: its row comes
# back under its new place, and only there), and the pane's "+" button makes a folder chosen in its folder dialog
# a catalogued folder, which becomes a row. The screens are kept as
# <build>/screenshots/browse_sources_ops*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
catalogued_shoots
G="$ZELK_HOME/Gamma"
mkdir -p "$G" || fail "cannot make Gamma"
coloured_photos "$G" 1 160x120
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# The two catalogued folders are rows (the folder the browse module opened at start may join them).
wait_row catalog "$A"
wait_row catalog "$B"
source_row catalog "$A"
ax=$X ay=$Y
source_row catalog "$B"
bx=$X by=$Y
screenshot browse_sources_ops_before >/dev/null
# A drag in small steps (the toolkit starts a drag after a few pixels), dropped on Beta's row.
xdotool mousemove --sync "$ax" "$ay" mousedown 1 || fail "xdotool press on the row of $A"
for step in 4 8 12 16 20; do xdotool mousemove --sync "$ax" $((ay + step)); sleep 0.05; done
xdotool mousemove --sync "$bx" "$by"; sleep 0.3
xdotool mousemove --sync $((bx + 2)) "$by"; sleep 0.3
xdotool mouseup 1 || fail "xdotool release on the row of $B"
n=0
while [ ! -d "$B/Alpha" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
[ -d "$B/Alpha/Day 1" ] || fail "Alpha was not moved into Beta"
[ ! -e "$A" ] || fail "Alpha is still where it was"
[ "$(ls "$B/Alpha" | grep -c '\.jpg$')" -eq 2 ] || fail "Alpha's photos did not come along"
# Alpha, a catalogued folder inside Beta now, leaves the top level: its row is Beta's child.
deadline=$(($(now_ms) + 30000))
while grep -F "sources: row catalog " "$T/trace" | tail -n 4 | grep -q " 196 [0-9]* [0-9]* [0-9]* $A\$"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Alpha stays a top-level row after its move"
  sleep 0.1
done
screenshot browse_sources_ops_moved >/dev/null
# The + button: its folder dialog takes Gamma's path.
add=$(grep -F "sources: add catalog " "$T/trace" | tail -n 1)
[ -n "$add" ] || fail "no + button of the catalog pane in the trace"
box_centre "$add" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on +"
wait_window 30 --onlyvisible --pid "$P" --name 'Select Folder to Catalog' >/dev/null || fail "no folder dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$G"
screenshot browse_sources_ops_dialog >/dev/null
xdotool key Return
sleep 0.5
# The dialog may first open the typed folder; a second Return (or the Choose button) takes it.
if xdotool search --all --onlyvisible --pid "$P" --name 'Select Folder to Catalog' >/dev/null 2>&1; then
  xdotool key Return
fi
wait_row catalog "$G"
screenshot browse_sources_ops >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
QVSOURCES=${QVSOURCES:-$(dirname "$VINTREL")/../tools/qvsources/qvsources}
rows=$("$QVSOURCES" tree --catalog) || fail "qvsources tree --catalog"
echo "$rows" | grep -q '^row 0 .* Gamma ' || fail "qvsources lists no Gamma: $rows"
echo "$rows" | grep -q '^row 1 .* Alpha ' || fail "qvsources lists no Alpha under Beta: $rows"
if echo "$rows" | grep -q '^row 0 .* Alpha '; then fail "qvsources lists Alpha at the top level too: $rows"; fi
