#!/bin/sh
# Under an X server with a window manager: a 3000 x 2000 raw chart opened in the edit module, the
# tool well's Crop clicked: the bar's Lock keeps the crop's 3 : 2 while its right edge is dragged
# in; after Alt+Right (a degree) the bar's Reset brings the whole photo back upright and unlocked
# (the edge dragged again moves alone); with Shift held the edge dragged in keeps the crop's ratio,
# and let go the crop is freeform again; Alt held shows the fine grid over the crop, gone with Alt;
# with the triangle guides chosen, the guide options menu's "Flip Horizontally" mirrors them (the
# inside of the crop changes on the screen) and "Show Only While Adjusting" hides them until the
# crop is pressed; Escape leaves the crop with no step. The screens are kept as
# <build>/screenshots/edit_crop_controls_{locked,reset,shift,plain,fine,triangle,flipped,hidden,pressed}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
crop_tool_chosen
wait_trace_after "$MARK" "tools: bar P2cr shown " 30
steps_before=$(count_lines "edit: history ")
# ratio R: the newest crop's width over height is R within 0.1 %.
ratio() { awk -v w="$CW" -v h="$CH" -v r="$1" 'BEGIN { exit !(w / h > r * 0.999 && w / h < r * 1.001) }'; }
# edge_in: the crop's right edge dragged a quarter of its width to the left.
edge_in() {
  crop_screen
  trace_mark
  crop_drag $((X + W - 2)) $((Y + H / 2)) $((X + W - W / 4)) $((Y + H / 2))
  wait_trace_after "$MARK" "edit: crop rect " 30
  crop_size
}
# The lock: the edge dragged in takes the height with it.
wait_trace "edit: crop lock button " 30
trace_mark
click_traced "edit: crop lock button"
wait_trace_after "$MARK" "edit: crop locked " 30
edge_in
ratio 1.5 || fail "the locked crop dragged is $CW x $CH"
[ "${CH%.*}" -lt 1900 ] || fail "the locked crop's height stayed $CH"
sleep 0.5
screenshot edit_crop_controls_locked >/dev/null
# Turned a degree (a click inside gives the preview the keys), then Reset: the whole photo, upright.
crop_screen
xdotool mousemove --sync $((X + W / 2)) $((Y + H / 2)) click 1 || fail "xdotool click inside the crop"
sleep 0.3
trace_mark
xdotool key alt+Right || fail "xdotool alt+Right"
wait_trace_after "$MARK" "angle 1" 30
trace_mark
click_traced "edit: crop reset button"
wait_trace_after "$MARK" "edit: crop reset " 30
last_line "edit: crop reset " | grep -q ' angle 0$' || fail "Reset: $(last_line "edit: crop reset ")"
crop_size
[ "${CW%.*}" -eq 3000 ] && [ "${CH%.*}" -eq 2000 ] || fail "Reset gave $CW x $CH"
sleep 0.5
screenshot edit_crop_controls_reset >/dev/null
# Unlocked by Reset: the edge moves alone.
edge_in
[ "${CH%.*}" -eq 2000 ] && [ "${CW%.*}" -lt 2600 ] || fail "the crop after Reset dragged is $CW x $CH"
# Shift held (a click inside first gives the preview the keys): the edge dragged in keeps the
# crop's present ratio; let go, no lock is left.
crop_screen
xdotool mousemove --sync $((X + W / 2)) $((Y + H / 2)) click 1 || fail "xdotool click inside the crop"
sleep 0.3
before_w=$CW before_h=$CH
held=$(awk -v w="$CW" -v h="$CH" 'BEGIN { print w / h }')
trace_mark
xdotool keydown shift || fail "xdotool keydown shift"
wait_trace_after "$MARK" "edit: crop shift locked " 30
edge_in
sleep 0.5
screenshot edit_crop_controls_shift >/dev/null
trace_mark
xdotool keyup shift || fail "xdotool keyup shift"
wait_trace_after "$MARK" "edit: crop shift let go " 30
ratio "$held" || fail "the crop dragged with Shift held is $CW x $CH (it was $before_w x $before_h)"
[ "${CH%.*}" -lt "${before_h%.*}" ] || fail "with Shift held the height stayed $CH"
shifted_h=$CH
edge_in
[ "${CH%.*}" -eq "${shifted_h%.*}" ] || fail "Shift let go left a lock: the edge dragged gave $CW x $CH"
# Alt held: the fine grid over the crop, gone with Alt.
crop_screen
CX=$X CY=$Y CW_=$W CH_=$H
sleep 0.5
plain=$(screenshot edit_crop_controls_plain)
trace_mark
xdotool keydown alt || fail "xdotool keydown alt"
wait_trace_after "$MARK" "edit: crop fine grid 1" 30
sleep 0.7
fine=$(screenshot edit_crop_controls_fine)
trace_mark
xdotool keyup alt || fail "xdotool keyup alt"
wait_trace_after "$MARK" "edit: crop fine grid 0" 30
d=$(photo_difference "$plain" "$fine" "$CX" "$CY" "$CW_" "$CH_")
[ "$d" -ge 40 ] || fail "the fine grid does not show with Alt held ($d)"
# The triangle (the guides' fourth entry: their box clicked, then three turns of the wheel on it).
box_centre "$(last_line "edit: crop overlay box ")" 6
trace_mark
box_focused "$X" "$Y"
xdotool click 5 click 5 click 5 || fail "xdotool wheel on the guides box"
wait_trace_after "$MARK" "edit: crop overlay 3" 30
# The pointer off the crop and its bar, then the screens to compare.
crop_screen
CX=$X CY=$Y CW_=$W CH_=$H
xdotool mousemove --sync $((CX + CW_ / 2)) $((CY - 40 > 0 ? CY - 40 : 0)) || true
sleep 0.7
triangle=$(screenshot edit_crop_controls_triangle)
# The guide options: the second entry mirrors them left to right.
trace_mark
click_traced "edit: crop guide options button"
sleep 0.7
xdotool key Down Down Return || fail "xdotool keys in the guide options"
wait_trace_after "$MARK" "edit: crop guides flip horizontal 1" 30
xdotool mousemove --sync $((CX + CW_ / 2)) $((CY - 40 > 0 ? CY - 40 : 0)) || true
sleep 0.7
flipped=$(screenshot edit_crop_controls_flipped)
d=$(photo_difference "$triangle" "$flipped" "$CX" "$CY" "$CW_" "$CH_")
[ "$d" -ge 40 ] || fail "the mirrored guides look the same inside the crop ($d)"
# Its first entry hides them until the crop is pressed.
trace_mark
click_traced "edit: crop guide options button"
sleep 0.7
xdotool key Down Return || fail "xdotool keys in the guide options"
wait_trace_after "$MARK" "edit: crop guides auto-hide 1" 30
xdotool mousemove --sync $((CX + CW_ / 2)) $((CY - 40 > 0 ? CY - 40 : 0)) || true
sleep 0.7
hidden=$(screenshot edit_crop_controls_hidden)
d=$(photo_difference "$flipped" "$hidden" "$CX" "$CY" "$CW_" "$CH_")
[ "$d" -ge 40 ] || fail "the guides still show ($d)"
xdotool mousemove --sync $((CX + CW_ / 2)) $((CY + CH_ / 2)) mousedown 1 || fail "xdotool press inside the crop"
sleep 0.7
pressed=$(screenshot edit_crop_controls_pressed)
xdotool mouseup 1 || fail "xdotool release"
d=$(photo_difference "$hidden" "$pressed" "$CX" "$CY" "$CW_" "$CH_")
[ "$d" -ge 40 ] || fail "the guides do not show while the crop is pressed ($d)"
# Escape gives the crop up: no step.
trace_mark
xdotool key Escape || fail "xdotool Escape"
wait_trace_after "$MARK" "edit: crop cancelled " 30
[ "$(count_lines "edit: history ")" -eq "$steps_before" ] || fail "the crop given up made a step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
