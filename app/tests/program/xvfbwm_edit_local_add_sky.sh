#!/bin/sh
# Under an X server with a window manager: a photo of a blue sky over brown ground opened in the edit
# module; on the Local tab the add button's arrow pops up the quick mask's category picker (the photo
# analysed at that first opening), Sky ticked tints the sky, and "Add Adjustment" adds one adjustment
# layer whose mask is the sky, as one "Add Adjustment" step. Exposure 1 on it brightens the sky only;
# Ctrl+Z takes the exposure back. The screens are kept as
# <build>/screenshots/edit_local_add_sky_{popup,ticked,added,bright,undone}.png.
. "$(dirname "$0")/lib.sh"
sky_in_edit
OUTSIDE="$((X0 - 60)) $((Y0 + 20))"
GROUND0=$(grey edit_local_add_sky_start $GROUND) || exit 1
SKY0=$(grey edit_local_add_sky_start $SKY) || exit 1
set -- $(box_colour "$SCREENSHOTS/edit_local_add_sky_start.png" $SKY)
SKY_RED=$1 SKY_BLUE=$3

sleep 0.5
click_traced "edit: tab Local"
wait_trace "edit: tab selected Local " 30
wait_trace "edit: add adjustment button" 30
[ "$(count_lines "edit: quick mask made ")" -eq 0 ] || fail "the Local tab analysed the photo before the picker opened"
# The arrow at the button's right end opens the picker; its middle stays a plain add.
line=$(grep -a "edit: add adjustment button [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
set -- ${line#*"edit: add adjustment button" }
xdotool mousemove $(($1 + $3 - 4)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace "edit: quick mask popup " 60
last_line "edit: quick mask made " | grep -q "Sky" || fail "no sky found: $(last_line "edit: quick mask made ")"
wait_trace "edit: quick mask category Sky" 30
wait_trace "edit: quick mask apply" 30
sleep 0.3
screenshot edit_local_add_sky_popup >/dev/null
# The ticked sky tinted over the view while the picker is open.
tick_sky edit_local_add_sky_ticked
click_traced "edit: quick mask apply"
wait_trace "edit: history Add Adjustment" 60
last_line "edit: quick mask add " | grep -q "Sky 0" || fail "no sky layer added: $(last_line "edit: quick mask add ")"
[ "$(count_lines "edit: history Add Adjustment")" -eq 1 ] || fail "more than one layer added"
# Untinted again, the photo as it was: the new layer changes nothing yet.
CORNER=$SKY
wait_corner edit_local_add_sky_added below $((SKY0 + 4))
set -- $(box_colour "$SCREENSHOTS/edit_local_add_sky_added.png" $SKY)
[ "$1" -lt $((SKY_RED + 10)) ] || fail "the sky is still tinted ($*)"

# Exposure 1 on the new layer: the sky brighter, the ground as it was.
wait_trace "pane: edit exposureSlider" 30
sleep 0.5
click_traced "pane: edit exposureSlider"
xdotool key ctrl+a || fail "xdotool key"
xdotool type --delay 40 "1" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
CORNER=$SKY
wait_corner edit_local_add_sky_bright above $((SKY0 + 8))
GROUND1=$(grey edit_local_add_sky_bright $GROUND) || exit 1
[ $((GROUND1 - GROUND0)) -lt 5 ] && [ $((GROUND0 - GROUND1)) -lt 5 ] ||
  fail "the ground changed with the sky's layer ($GROUND1, not $GROUND0)"

# Undone (the field let go of first: a click beside the photo): the sky as it was.
xdotool windowactivate --sync "$win" 2>/dev/null
hand_tool_picked
xdotool mousemove $OUTSIDE click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_add_sky_undone below $((SKY0 + 4))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
