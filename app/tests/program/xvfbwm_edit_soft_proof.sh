#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photo opened in the edit module by
# a double click, soft proofing turned on with its key (Ctrl+Shift+Y): the proof is the fresh
# installation's, sRGB IEC61966-2.1 at intent 1; the footer's soft-proof button then clicked turns
# it off and clicked again turns it on, the proof settings kept in the settings store. Screens in
# <build>/screenshots/edit_soft_proof/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/edit_soft_proof
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
made_picture "$P0/p1.jpg" -size 900x600 gradient:red-blue || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
seen_greeting
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$window" 2>/dev/null
wait_trace "browse: cell 0 " 60
cell=$(grep -a "browse: cell .*/p1.jpg" "$T/trace" | tail -n 1)
[ -n "$cell" ] || fail "no cell of p1.jpg in the trace"
set -- $cell
xdotool mousemove "$(($5 + $7 / 2))" "$(($6 + $8 / 2))" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: document shown" 180
sleep 0.5
trace_mark
xdotool key ctrl+shift+y || fail "xdotool key"
wait_trace_after "$MARK" "softproof: on sRGB IEC61966-2.1 1 button " 30
sleep 1
screenshot edit_soft_proof/on >/dev/null
line=$(grep -a "softproof: on " "$T/trace" | tail -n 1)
set -- ${line#*" button "}
[ "$3" -gt 0 ] || fail "the soft-proof button is not on screen: $line"
BX=$(($1 + $3 / 2)) BY=$(($2 + $4 / 2))
trace_mark
xdotool mousemove --sync "$BX" "$BY" click 1 || fail "xdotool on the soft-proof button"
wait_trace_after "$MARK" "softproof: off " 30
sleep 0.5
screenshot edit_soft_proof/off >/dev/null
trace_mark
xdotool click 1 || fail "xdotool on the soft-proof button"
wait_trace_after "$MARK" "softproof: on sRGB IEC61966-2.1 1 " 30
sleep 0.5
screenshot edit_soft_proof/on_again >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
