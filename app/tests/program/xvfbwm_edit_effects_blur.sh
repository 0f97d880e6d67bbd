#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Blur" added (Gaussian) with its Amount typed as 60 spreads the bar's black into
# the grey; its type switched to "Radial" (one "Type Radial" step) shows the radial group and, about
# the middle of the photo, leaves the upright bar sharp; the centre button, then a click at a
# quarter of the width, moves the zoom's centre there (one "Radial Blur Center" step), which smears
# the bar sideways; one Ctrl+Z puts the centre back. The screens are kept as
# <build>/screenshots/edit_effects_blur_{start,gaussian,radial,centre,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
BAR0=$(grey edit_effects_blur_start $BAR) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
# The picker's search "blur" lists "Blur" first, then "Lens Blur"; Return adds the first.
trace_mark
wait_trace "edit: filters button " 30
click_traced "edit: filters button"
wait_trace_after "$MARK" "edit: picker search " 30
sleep 0.4
click_traced "edit: picker search"
xdotool type --delay 40 "blur" || fail "xdotool type"
wait_trace_after "$MARK" "edit: picker listed 2 Blur|Lens Blur" 30
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "edit: history Add Blur" 30
wait_trace_after "$MARK" "edit: picker closed" 30
typed_step gbAmountSlider 60 "Amount "
wait_grey edit_effects_blur_gaussian $BAR above $((BAR0 + 20))
GAUSS=$LEVEL_NOW

# The type list: Radial, one step; the bar about the middle stays sharp, the centre button shows.
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button typeComboBox"
sleep 0.6
xdotool key Down Down Return || fail "xdotool key"
wait_trace_after "$MARK" "edit: history Type Radial" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the type made more than one step"
wait_grey edit_effects_blur_radial $BAR below $((GAUSS - 20))
RADIAL=$LEVEL_NOW
wait_trace_after "$MARK" "pane: widget rbCenterButton " 30

# The centre button, then a click at a quarter of the width: one step; the zoom now runs across
# the bar and smears it.
steps=$(count_lines "edit: history ")
trace_mark
sleep 0.3
click_traced "pane: widget rbCenterButton"
wait_trace_after "$MARK" "pane: blur centring on" 30
sleep 0.3
xdotool mousemove $((X0 + W / 4)) $((Y0 + H / 2)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Radial Blur Center" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the centre made more than one step"
wait_grey edit_effects_blur_centre $BAR above $((RADIAL + 20))
MOVED=$LEVEL_NOW

# One Ctrl+Z: the centre back in the middle, the bar sharp again.
undo_to edit_effects_blur_undo $BAR below $((MOVED - 10)) "$RADIAL"
echo "bar $BAR0 -> gaussian $GAUSS -> radial $RADIAL -> centre moved $MOVED -> undo $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
