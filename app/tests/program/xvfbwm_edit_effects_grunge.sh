#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# and a patch of fine noise opened in the edit module; on the Effects tab "Grunge" added from the
# picker raises the grit of the noise on the screen (the grey beside the bar keeps the field's) (its glow's mode offered only once the glow has an amount), and
# its Brightness typed as -100 darkens the field; the change is one "edit: history" step, and one
# Ctrl+Z takes it back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_grunge_{start,added,dark,undo}.png.
. "$(dirname "$0")/lib.sh"
BAR_TEXTURE=1
bar_in_edit
bar_boxes
SPREAD0=$(texture_spread edit_effects_grunge_start) || exit 1
BESIDE0=$(grey edit_effects_grunge_start $BESIDE) || exit 1
FIELD0=$(grey edit_effects_grunge_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "grunge" "Grunge"
wait_texture_spread edit_effects_grunge_added above $((SPREAD0 * 11 / 10))
ADDED=$(grey edit_effects_grunge_added $FIELD) || exit 1
BESIDE1=$(grey edit_effects_grunge_added $BESIDE) || exit 1
[ $((BESIDE1 - ADDED)) -lt 5 ] && [ $((ADDED - BESIDE1)) -lt 5 ] || fail "a halo beside the bar: $BESIDE1 against $ADDED"
typed_step brightnessSlider -100 "Brightness "
wait_grey edit_effects_grunge_dark $FIELD below $((ADDED - 25))
DARK=$LEVEL_NOW
undo_to edit_effects_grunge_undo $FIELD above $((DARK + 15)) "$ADDED"
BACK=$LEVEL_NOW
echo "noise spread $SPREAD0 -> $SPREAD_NOW; beside the bar $BESIDE0 -> $BESIDE1; field $FIELD0 -> $ADDED -> $DARK -> $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
