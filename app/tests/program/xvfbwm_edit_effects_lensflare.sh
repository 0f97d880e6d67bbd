#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Lens Flare" added from the picker lights the photo at once at its light
# source, a quarter of the way in from the top-left corner; the light source button, then a click
# near the photo's bottom-right corner, moves the light there as one "Light Source Center" step:
# that corner lit, the first place darker than it was. One Ctrl+Z puts the light back. The "Top
# Down" style button lights the top right as one step; the tint list walked by the keys shows its
# last entry (Warm) on the photo while it is open, and Escape closes it with no step.
# The screens are kept as <build>/screenshots/edit_effects_lensflare_{start,added,moved,undo,style,
# tint_shown,tint_closed}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
AT_LIGHT="$((X0 + W / 4 - W / 24)) $((Y0 + H / 4 - H / 24)) $((W / 12)) $((H / 12))"
OPPOSITE="$((X0 + W * 7 / 8 - W / 24)) $((Y0 + H * 7 / 8 - H / 24)) $((W / 12)) $((H / 12))"
LIGHT0=$(grey edit_effects_lensflare_start $AT_LIGHT) || exit 1
OPPOSITE0=$(grey edit_effects_lensflare_start $OPPOSITE) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "glare" "Lens Flare"
wait_grey edit_effects_lensflare_added $AT_LIGHT above $((LIGHT0 + 30))
LIGHT1=$LEVEL_NOW
OPPOSITE1=$(grey edit_effects_lensflare_added $OPPOSITE) || exit 1

steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: widget lightSrcCenterButton " 30
click_traced "pane: widget lightSrcCenterButton"
wait_trace_after "$MARK" "pane: lens flare centring on lightSrcCenterButton" 30
sleep 0.3
xdotool mousemove $((X0 + W * 7 / 8)) $((Y0 + H * 7 / 8)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Light Source Center" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the light source made more than one step"
wait_grey edit_effects_lensflare_moved $OPPOSITE above $((OPPOSITE1 + 30))
OPPOSITE2=$LEVEL_NOW
LIGHT2=$(grey edit_effects_lensflare_moved $AT_LIGHT) || exit 1
[ "$LIGHT2" -lt $((LIGHT1 - 20)) ] || fail "the first place of the light is not darker: $LIGHT1 -> $LIGHT2"

# One Ctrl+Z: the light back at its first place, the corner as before.
undo_to edit_effects_lensflare_undo $OPPOSITE below $((OPPOSITE2 - 20)) "$OPPOSITE1"
echo "at the light $LIGHT0 -> $LIGHT1 -> moved $LIGHT2; bottom-right $OPPOSITE0 -> $OPPOSITE1 -> moved $OPPOSITE2 -> undo $LEVEL_NOW"

# The "Top Down" style button: a sun spot at the top right, as one "Style Top Down" step.
TOPRIGHT="$((X0 + W * 85 / 100 - W / 24)) $((Y0 + H / 10 - H / 24)) $((W / 12)) $((H / 12))"
TR0=$(grey edit_effects_lensflare_undo $TOPRIGHT) || exit 1
steps=$(count_lines "edit: history ")
wait_trace "pane: style button Top Down " 30
click_traced "pane: style button Top Down"
wait_trace "edit: history Style Top Down" 30
wait_grey edit_effects_lensflare_style $TOPRIGHT above $((TR0 + 30))
TR1=$LEVEL_NOW
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the style made more than one step"

# The tint list opened and walked to its last entry (Warm) by the keys: the photo shows it warmer
# while the list is open; Escape closes the list with no step and the photo as it was.
WARM0=$(warmth edit_effects_lensflare_style $FIELD) || exit 1
click_traced "pane: button colorComboBox"
sleep 0.5
xdotool key End || fail "xdotool"
wait_warmth edit_effects_lensflare_tint_shown $FIELD above $((WARM0 + 8))
WARM1=$WARM_NOW
xdotool key Escape || fail "xdotool"
wait_warmth edit_effects_lensflare_tint_closed $FIELD below $((WARM0 + 3))
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the tint shown while the list was open made a step"
echo "top right $TR0 -> style $TR1; warmth $WARM0 -> shown $WARM1 -> closed $WARM_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
