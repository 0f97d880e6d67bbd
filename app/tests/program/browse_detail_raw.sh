#!/bin/sh
# Under an X server with a window manager: a raw opened in the single-photo view in accurate
# previews becomes sharp. One CR2 of embedded previews only (1800 x 1200, no sensor data a raw
# decoder can render, as the other tests make them) in Pictures; a double click on its cell
# shows it large and "detail: fitReady" follows for it within a bounded wait; Ctrl+1 shows it at
# 100 % from its largest preview whole (1800 x 1200, not a reduced decode of it).
# The screens are kept in <build>/screenshots/browse_detail_raw/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_detail_raw
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/python3 "$(dirname "$0")/../../../tests/fixtures/rawgen.py" "$T/raw" --bench 1 1800x1200 cr2 || fail "no rawgen"
mv "$T/raw/bench-000.cr2" "$P0/r1.cr2" || fail "no raw"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowsePreviewMode 2 --as int >/dev/null || fail "qvsettings BrowsePreviewMode"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail r1.cr2
wait_trace "detail: fitReady $P0/r1.cr2" 60
screen_png "$SHOTS/01_detail_r1.png" || fail "no screenshot"
echo "$SHOTS/01_detail_r1.png"
xdotool key ctrl+1 || fail "xdotool ctrl+1"
wait_trace "detail: loadImagePreviewer type 5 1800x1200 $P0/r1.cr2" 60
sleep 0.3
screen_png "$SHOTS/02_detail_r1_100.png" || fail "no screenshot"
echo "$SHOTS/02_detail_r1_100.png"
grep -F "detail: loadImagePreviewer " "$T/trace" | tail -n 3
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
