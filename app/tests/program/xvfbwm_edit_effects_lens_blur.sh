#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Lens Blur" added from the picker blurs the bar's edges at once (the grey
# beside the bar darker, the bar's middle still dark); its Amount typed as 40 spreads the bar
# further (its middle lighter) as one "Amount" step; one Ctrl+Z takes it back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_lens_blur_{added,wide,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
BESIDE0=$(grey edit_effects_lens_blur_start $BESIDE) || exit 1
BAR0=$(grey edit_effects_lens_blur_start $BAR) || exit 1
FIELD0=$(grey edit_effects_lens_blur_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "bokeh" "Lens Blur"
wait_grey edit_effects_lens_blur_added $BESIDE below $((BESIDE0 - 15))
BESIDE1=$LEVEL_NOW
BAR1=$(grey edit_effects_lens_blur_added $BAR) || exit 1
FIELD1=$(grey edit_effects_lens_blur_added $FIELD) || exit 1
[ $((FIELD1 - FIELD0)) -lt 4 ] && [ $((FIELD0 - FIELD1)) -lt 4 ] || fail "the far field moved: $FIELD0 -> $FIELD1"

typed_step amountSlider 40 "Amount"
wait_grey edit_effects_lens_blur_wide $BAR above $((BAR1 + 20))
BAR2=$LEVEL_NOW

undo_to edit_effects_lens_blur_undo $BAR below $((BAR2 - 10)) "$BAR1"
echo "beside the bar $BESIDE0 -> $BESIDE1; bar $BAR0 -> $BAR1 -> wide $BAR2 -> undo $LEVEL_NOW; field $FIELD0 -> $FIELD1"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
