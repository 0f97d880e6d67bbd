#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# opened in the edit module; on the Effects tab "Photo Filter" added from the picker tints it
# orange at once; its type set to Graduated and its position to "Top Half Fast", then its Amount
# typed as 100: the top of the photo turns orange while the bottom stays grey; each change is one
# "edit: history" step, and Ctrl+Z takes the last back. Then "Bleach Bypass" added lightens the
# grey at once and its tint Amount typed as 100 warms it, one step, undone by Ctrl+Z; and "Cross
# Process" added with its colour list set to "Blue" cools the grey, one step; "Vintage" added
# with its list set to "Warm" warms it again, one step; "Noise Reduction" added, its eyedropper
# clicked on the photo makes its Apply To "Custom" in one step.
# The screens are kept as <build>/screenshots/edit_effects_looks_*.png.
. "$(dirname "$0")/lib.sh"

bar_in_edit
bar_boxes
TOP="$((X0 + W * 120 / 600)) $((Y0 + H / 20)) $((W / 20)) $((H / 10))"
BOTTOM="$((X0 + W * 120 / 600)) $((Y0 + H * 17 / 20)) $((W / 20)) $((H / 10))"
WARM0=$(warmth edit_effects_looks_start $FIELD) || exit 1
GREY0=$(grey edit_effects_looks_start $BOTTOM) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "photo" "Photo Filter"
wait_warmth edit_effects_looks_added $FIELD above $((WARM0 + 6))
echo "added: warmth $WARM0 -> $WARM_NOW"

# The type list: Graduated, one step (the position is still "All": the whole photo stays tinted).
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button filterTypeComboBox"
sleep 0.6
xdotool key Down Return || fail "xdotool key"
wait_trace_after "$MARK" "edit: history " 30
sleep 0.5
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the type made more than one step"

# The position list: "Top Half Fast" typed into the open list, one step.
list_step positionCombo "Top Half Fast" "Position Top Half Fast"
wait_grey edit_effects_looks_position $BOTTOM above $((GREY0 - 4))

# The Amount at 100: the top warmer than at the default amount (not only warm: a slow machine may
# still show the screen from before the step).
POSITIONED=$(warmth edit_effects_looks_position $TOP) || exit 1
FULL_AT_LEAST=$((POSITIONED + 10))
[ "$FULL_AT_LEAST" -ge $((255 + 20)) ] || FULL_AT_LEAST=$((255 + 20))
typed_step amount1Slider 100 "Amount 100"
wait_warmth edit_effects_looks_full $TOP above "$FULL_AT_LEAST"
FULL=$WARM_NOW
BOTTOM_WARM=$(warmth edit_effects_looks_full $BOTTOM) || exit 1
GREY1=$(grey edit_effects_looks_full $BOTTOM) || exit 1
[ $((BOTTOM_WARM - 255)) -le 3 ] && [ $((255 - BOTTOM_WARM)) -le 3 ] || fail "the bottom warmed to $BOTTOM_WARM"
[ $((GREY1 - GREY0)) -le 3 ] && [ $((GREY0 - GREY1)) -le 3 ] || fail "the bottom's grey moved from $GREY0 to $GREY1"

undo_below
wait_warmth edit_effects_looks_undo $TOP below $((FULL - 10))
echo "top warmth $FULL -> $WARM_NOW after undo; bottom warmth $BOTTOM_WARM, grey $GREY0 -> $GREY1"

add_effect "bleach" "Bleach Bypass"
wait_grey edit_effects_looks_bleach $BOTTOM above $((GREY0 + 6))
BLEACHED=$LEVEL_NOW
WARM1=$(warmth edit_effects_looks_bleach $BOTTOM) || exit 1
typed_step tintAmountSlider 100 "Amount 100"
wait_warmth edit_effects_looks_bleach_tint $BOTTOM above $((WARM1 + 10))
TINTED=$WARM_NOW
undo_below
wait_warmth edit_effects_looks_bleach_undo $BOTTOM below $((TINTED - 5))
echo "bleach: grey $GREY0 -> $BLEACHED, warmth $WARM1 -> $TINTED -> $WARM_NOW"
WARM2=$WARM_NOW

add_effect "cross" "Cross Process"
list_step colorComboBox "Blue" "Color Blue"
wait_warmth edit_effects_looks_cross $BOTTOM below $((WARM2 - 10))
echo "cross process: warmth $WARM2 -> $WARM_NOW"
WARM3=$WARM_NOW

add_effect "vintage" "Vintage"
# Vintage's own list, above Cross Process's pane and its list of the same name.
wait_trace_after "$MARK" "pane: button colorComboBox " 30
sleep 0.5
list_step colorComboBox "Warm" "Color Warm" "$(highest_traced "pane: button colorComboBox")"
wait_warmth edit_effects_looks_vintage $BOTTOM above $((WARM3 + 10))
echo "vintage: warmth $WARM3 -> $WARM_NOW"

# Noise Reduction's eyedropper clicked on the photo: its Apply To list reads "Custom", one step.
add_effect "denoise" "Noise Reduction"
steps=$(count_lines "edit: history ")
wait_trace "pane: button dropButton " 30
sleep 0.5
trace_mark
click_traced "pane: button dropButton"
sleep 0.5
xdotool mousemove "$((X0 + W * 120 / 600 + W / 40))" "$((Y0 + H * 3 / 4))" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history " 60
wait_trace_after "$MARK" "pane: apply to Custom" 30
sleep 0.5
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] ||
  fail "the pick made $(($(count_lines "edit: history ") - steps)) history steps"
screenshot edit_effects_looks_denoise_custom >/dev/null || exit 1
echo "noise reduction: the pick is one step, Apply To Custom"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
