#!/bin/sh
# Under an X server with a window manager: a white 1200 x 800 photo with a black vertical line
# 2 px wide at x = 600 opened for editing; the Liquify group's Liquify Push made current
# ("edit: tool current 37", its bar of size and strength shown), one stroke from (600, 400) to (660, 400) with the default brush
# (250 px across): one "Liquify Push Stroke" step, and on the screen the line at the stroke's row
# lies 25-65 px (the photo's) right of 600 while at the top row it stays within 2 px of 600;
# Ctrl+Z puts the line back straight, Ctrl+Shift+Z warps it again, and the warp is kept through a
# reopen. Liquify Restore, its size typed into the bar, brushed over the stroke takes the warp most of
# the way back; the size typed is kept for the next session. The screens
# are kept as <build>/screenshots/edit_liquify_{open,pushed,undone,redone,reopened,restored,size_kept}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
line_check edit_liquify_open 400 598 602
echo "open: line at $LINE"

liquify_pick 1
# Its bar: the brush's size at 250 and its strength at 100.
wait_trace "tools: bar PTlq shown" 30
wait_trace "edit: liquify bar liquifySize " 30
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
liquify_stroke 600 400 660 400
wait_trace_after "$MARK" "edit: retouch liquify_push " 30
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the stroke made more or less than one step"
line_check edit_liquify_pushed 400 625 665
echo "pushed: line at $LINE"
line_check edit_liquify_pushed 2 598 602
echo "pushed, top row: line at $LINE"

xdotool key ctrl+z || fail "xdotool"
line_check edit_liquify_undone 400 598 602
xdotool key ctrl+shift+z || fail "xdotool"
line_check edit_liquify_redone 400 625 665
pushed=$LINE

# Closed (the settings saved) and opened again: still warped.
edit_closed
edit_started
line_check edit_liquify_reopened 400 625 665

# Liquify Restore brushed back and forth over the stroke's end takes the warp back towards the line.
liquify_pick 3
# A wider brush typed into the bar's Size.
click_traced "edit: liquify bar liquifySizeEdit"
xdotool key ctrl+a type 300 || fail "xdotool"
trace_mark
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify brush 300 100" 30
trace_mark
liquify_stroke 620 400 680 400
liquify_stroke 680 400 620 400
wait_trace_after "$MARK" "edit: history Liquify Restore Stroke" 30
line_check edit_liquify_restored 400 596 620
echo "restored: line at $LINE (pushed $pushed)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The brush typed into the bar outlasts the session: stored in the module's settings, and shown by
# the bar when the program is opened again.
grep -rqs "^LiquifyBrushSize=300$" "$ZELK_HOME" || fail "the liquify size is not stored: $(grep -rs LiquifyBrushSize "$ZELK_HOME")"
edit_started
liquify_pick 1
wait_trace_after "$MARK" "tools: bar PTlq shown" 30
sleep 0.5
screenshot edit_liquify_size_kept >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
