#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Vignette" added and its Brightness typed as -100 darkens the four corners alike;
# its centre button, then a click on the photo at a quarter of its width, moves the darkening's
# centre there (the left corners lighter than the right) as one "Vignette Center" step; one Ctrl+Z
# puts the centre back in the middle on the screen. The screens are kept as
# <build>/screenshots/edit_effects_centre_{start,dark,moved,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
RIGHT="$((X0 + W - W / 12)) $Y0 $((W / 12)) $((H / 12))"
CORNER0=$(grey edit_effects_centre_start $CORNER) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vign" "Vignette"
wait_grey edit_effects_centre_added $CORNER below $((CORNER0 - 10))
ADDED=$LEVEL_NOW
typed_step brightnessSlider -100 "Brightness "
wait_grey edit_effects_centre_dark $CORNER below $((ADDED - 10))
LEFT1=$LEVEL_NOW
RIGHT1=$(grey edit_effects_centre_dark $RIGHT) || exit 1
[ $((LEFT1 - RIGHT1)) -lt 4 ] && [ $((RIGHT1 - LEFT1)) -lt 4 ] || fail "the corners differ: $LEFT1 $RIGHT1"

# The centre button, then a click at a quarter of the photo's width: one step, the left corners
# lighter than the right.
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: widget centerButton " 30
click_traced "pane: widget centerButton"
wait_trace_after "$MARK" "pane: vignette centring on" 30
sleep 0.3
xdotool mousemove $((X0 + W / 4)) $((Y0 + H / 2)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Vignette Center" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the centre made more than one step"
wait_grey edit_effects_centre_moved $CORNER above $((LEFT1 + 10))
LEFT2=$LEVEL_NOW
RIGHT2=$(grey edit_effects_centre_moved $RIGHT) || exit 1
[ "$RIGHT2" -lt $((LEFT2 - 10)) ] || fail "the right corner is not darker: left $LEFT2 right $RIGHT2"

# One Ctrl+Z: the centre back in the middle, the left corner as dark as before.
undo_to edit_effects_centre_undo $CORNER below $((LEFT2 - 5)) "$LEFT1"
echo "corners $CORNER0 -> $LEFT1/$RIGHT1 -> centre moved $LEFT2/$RIGHT2 -> undo $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
