#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a sharp black bar down its
# middle and a patch of fine noise opened in the edit module; on the Effects tab "Dynamic
# Contrast" added from the picker and its Medium typed as 100 raises the noise's contrast on the
# screen while the far field and the grey beside the bar stay; "Vignette" added and its Brightness typed as -100 darkens the corners while the centre stays;
# each change is one "edit: history" step, and one Ctrl+Z takes the last back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_panes_{start,contrast,vignette,undo}.png.
. "$(dirname "$0")/lib.sh"
BAR_TEXTURE=1
bar_in_edit
bar_boxes
SPREAD0=$(texture_spread edit_effects_panes_start) || exit 1
BESIDE0=$(grey edit_effects_panes_start $BESIDE) || exit 1
FIELD0=$(grey edit_effects_panes_start $FIELD) || exit 1
CORNER0=$(grey edit_effects_panes_start $CORNER) || exit 1
[ $((BESIDE0 - FIELD0)) -lt 4 ] && [ $((FIELD0 - BESIDE0)) -lt 4 ] || fail "the grey is not even: $BESIDE0 $FIELD0"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30

# Dynamic Contrast: its Medium at 100 raises the noise patch's contrast; the far field and the
# grey beside the dark bar stay (no halo along the bar).
add_effect "dynamic" "Dynamic Contrast"
typed_step mediumSlider 100 "Medium "
wait_texture_spread edit_effects_panes_contrast above $((SPREAD0 * 11 / 10))
SPREAD1=$SPREAD_NOW
BESIDE1=$(grey edit_effects_panes_contrast $BESIDE) || exit 1
FIELD1=$(grey edit_effects_panes_contrast $FIELD) || exit 1
[ $((FIELD1 - FIELD0)) -lt 4 ] && [ $((FIELD0 - FIELD1)) -lt 4 ] || fail "the far field moved: $FIELD0 -> $FIELD1"
[ $((BESIDE1 - BESIDE0)) -lt 5 ] && [ $((BESIDE0 - BESIDE1)) -lt 5 ] || fail "a halo beside the bar: $BESIDE0 -> $BESIDE1"

# Vignette: its Brightness at -100 darkens the corners; the centre's grey stays.
add_effect "vign" "Vignette"
wait_grey edit_effects_panes_added $CORNER below $((CORNER0 - 10))
ADDED=$LEVEL_NOW
CENTRE1=$(grey edit_effects_panes_added $CENTRE) || exit 1
typed_step brightnessSlider -100 "Brightness "
wait_grey edit_effects_panes_vignette $CORNER below $((ADDED - 10))
DARK=$LEVEL_NOW
CENTRE2=$(grey edit_effects_panes_vignette $CENTRE) || exit 1
[ $((CENTRE2 - CENTRE1)) -lt 5 ] && [ $((CENTRE1 - CENTRE2)) -lt 5 ] || fail "the vignette changed the centre: $CENTRE1 -> $CENTRE2"

# One Ctrl+Z: the Brightness step taken back, the corners as the added vignette left them; the
# dynamic contrast stays.
undo_to edit_effects_panes_undo $CORNER above $((DARK + 5)) "$ADDED"
BACK=$LEVEL_NOW
SPREAD2=$(texture_spread edit_effects_panes_undo) || exit 1
[ "$SPREAD2" -gt $((SPREAD0 * 11 / 10)) ] || fail "undo took the dynamic contrast too: $SPREAD0 -> $SPREAD2"
echo "noise spread $SPREAD0 -> $SPREAD1 -> $SPREAD2; beside the bar $BESIDE0 -> $BESIDE1; corner $CORNER0 -> $ADDED -> $DARK -> $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
