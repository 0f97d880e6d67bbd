#!/bin/sh
# Under an X server with a window manager: the white photo with a black line at x = 600 opened for
# editing and pushed at row 400 by one Liquify Push stroke from (600, 400). The stroke's mark where
# it began, dragged up to (600, 200), moves the stroke: one "Move" step, the line straight again
# at row 400 and pushed at row 200. A click on the mark picks the stroke (the bar's Delete
# offered) and the Delete key takes it out: one "Delete" step, the line straight; Ctrl+Z brings it
# back; picked again, the bar's Size typed narrows it (one "Size 60" step) and the bar's Delete
# takes it out. Screens:
# <build>/screenshots/edit_liquify_strokes_{pushed,moved,picked,deleted,undone,resized,bar_deleted}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
liquify_pick 1
trace_mark
liquify_stroke 600 400 660 400
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
line_check edit_liquify_strokes_pushed 400 625 665
steps() { grep -ac "edit: history " "$T/trace"; }
before=$(steps)

# The mark dragged: the stroke moves with it.
trace_mark
liquify_stroke 600 400 600 200
wait_trace_after "$MARK" "edit: liquify stroke picked 0" 30
wait_trace_after "$MARK" "edit: history Move" 30
[ "$(steps)" -eq $((before + 1)) ] || fail "the move made more or less than one step"
line_check edit_liquify_strokes_moved 400 598 602
line_check edit_liquify_strokes_moved 200 625 665
echo "moved: line at $LINE on row 200, straight on row 400"

# Picked by a click on its mark, taken out by the Delete key.
trace_mark
xdotool mousemove --sync "$(sx 600)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke picked 0" 30
sleep 0.5
screenshot edit_liquify_strokes_picked >/dev/null
trace_mark
xdotool key Delete || fail "xdotool"
wait_trace_after "$MARK" "edit: history Delete" 30
[ "$(steps)" -eq $((before + 2)) ] || fail "Delete made more or less than one step"
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
line_check edit_liquify_strokes_deleted 200 598 602
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Delete" 30
line_check edit_liquify_strokes_undone 200 625 665
wide=$LINE

# Picked again: the bar's Size typed is the stroke's (one "Size 60" step, a narrower push), and
# the bar's Delete takes it out.
trace_mark
xdotool mousemove --sync "$(sx 600)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke picked 0" 30
sleep 0.5
trace_mark
click_traced "edit: liquify bar liquifySizeEdit"
xdotool key ctrl+a type 60 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: history Size 60" 30
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
line_check edit_liquify_strokes_resized 200 600 "$(awk -v v="$wide" 'BEGIN { print v - 5 }')"
echo "resized: line at $LINE on row 200 (was $wide)"
trace_mark
click_traced "edit: liquify bar liquifyDelete"
wait_trace_after "$MARK" "edit: history Delete" 30
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
line_check edit_liquify_strokes_bar_deleted 200 598 602
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
