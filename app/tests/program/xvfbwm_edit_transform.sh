#!/bin/sh
# Under an X server with a window manager: a 3000 x 2000 raw chart opened in the edit module, the
# tool well's Transform clicked (enabled): a drag of 120 points to the right on the photo moves
# the photo's layer with the pointer (its outline's corner 120 +- 20 points right on the screen);
# Return applies it as one "Transform" step; the bar's Flip Horizontal then flips it and Escape
# takes the flip back, no step; Ctrl+Z (the Transform tool left first) brings the layer back.
# The screens are kept as <build>/screenshots/edit_transform_{chosen,moved,flipped,undone}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
transform_tool_chosen
sleep 1
screenshot edit_transform_chosen >/dev/null
transform_moved_right 120
sleep 1.5
screenshot edit_transform_moved >/dev/null
# Flip Horizontal from the bar, taken back with Escape: no step.
wait_trace "edit: transform flip horizontal button " 30
box_centre "$(last_line "edit: transform flip horizontal button ")" 7
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Flip Horizontal"
wait_trace_after "$MARK" "edit: transform flipped " 30
last_line "edit: transform flipped " | grep -q " scale -1 1 " || fail "the flip: $(last_line "edit: transform flipped ")"
sleep 1.5
screenshot edit_transform_flipped >/dev/null
xdotool mousemove --sync "$FX" "$FY" || fail "xdotool move"
trace_mark
# The preview takes the keys once clicked; a click without a drag moves nothing.
xdotool click 1 key Escape || fail "xdotool Escape"
wait_trace_after "$MARK" "edit: transform cancelled " 30
last_line "edit: transform cancelled " | grep -q " scale 1 1 " || fail "Escape: $(last_line "edit: transform cancelled ")"
[ "$(grep -ac "edit: history Transform" "$T/trace")" -eq 1 ] || fail "not one Transform step"
# Undone from the pan-and-zoom tool: the layer where it was.
tool_well_clicked PTpz
wait_trace_after "$MARK" "edit: tool current 9" 30
[ "$(grep -ac "edit: history Transform" "$T/trace")" -eq 1 ] || fail "leaving the tool made another step"
xdotool key ctrl+z || fail "xdotool ctrl+z"
sleep 2
screenshot edit_transform_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
