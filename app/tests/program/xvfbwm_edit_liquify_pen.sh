#!/bin/sh
# Under an X server with a window manager: the white photo with a black line opened for editing
# and Liquify Push picked. Its bar's two pen-pressure switches, off in a fresh home, are ticked by
# clicks ("Pressure Adjusts Size", "Pressure Adjusts Strength"); a stroke drawn with the mouse is
# as wide and strong as the bar says whatever they say (the line pushed 25-65 px right, one step).
# The brush keys are liquify's while it is current: "]" widens it by a fifth, "," softens it by 5.
# The switches outlast the session: stored in the module's settings and shown ticked by the bar
# when the program is opened again. (No pen can be used under the X server here: the pressure's
# scaling is tested on its own.) The screens are kept as
# <build>/screenshots/edit_liquify_pen_{ticked,pushed,kept}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
liquify_pick 1
wait_trace "tools: bar PTlq shown" 30
wait_trace "edit: liquify pen pressure size 0 strength 0" 30
wait_trace "edit: liquify bar liquifyPenSize " 30
wait_trace "edit: liquify bar liquifyPenStrength " 30
sleep 0.5
trace_mark
click_traced "edit: liquify bar liquifyPenSize"
wait_trace_after "$MARK" "edit: liquify pen pressure size 1 strength 0" 30
trace_mark
click_traced "edit: liquify bar liquifyPenStrength"
wait_trace_after "$MARK" "edit: liquify pen pressure size 1 strength 1" 30
sleep 0.5
screenshot edit_liquify_pen_ticked >/dev/null

# The mouse draws with the bar's own size and strength.
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
liquify_stroke 600 400 660 400
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the stroke made more or less than one step"
line_check edit_liquify_pen_pushed 400 625 665
echo "pushed with the mouse: line at $LINE"
trace_mark
xdotool key bracketright || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify brush 300 100" 30
xdotool key comma || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify brush 300 95" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

grep -rqs "^LiquifyBrushWacomSize=true$" "$ZELK_HOME" || fail "the size switch is not stored: $(grep -rs LiquifyBrushWacom "$ZELK_HOME")"
grep -rqs "^LiquifyBrushWacomOpacity=true$" "$ZELK_HOME" || fail "the strength switch is not stored"
edit_started
liquify_pick 1
wait_trace "edit: liquify pen pressure size 1 strength 1" 30
wait_trace "tools: bar PTlq shown" 30
sleep 0.5
screenshot edit_liquify_pen_kept >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
