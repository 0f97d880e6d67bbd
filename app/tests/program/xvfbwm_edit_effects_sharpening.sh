#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Sharpening" added (a high pass) with its Amount typed as 100 raises the grey
# beside the bar (the overshoot) and leaves the far field within 2 levels, as one step; its type
# switched to "Unsharp Mask" (one "Type Unsharp Mask" step) shows that kind's sliders; one Ctrl+Z
# takes the type back, a second the amount, the grey beside the bar as it was. The screens are kept
# as <build>/screenshots/edit_effects_sharpening_{start,added,strong,unsharp,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
BESIDE0=$(grey edit_effects_sharpening_start $BESIDE) || exit 1
FIELD0=$(grey edit_effects_sharpening_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "sharpening" "Sharpening"
wait_grey edit_effects_sharpening_added $BESIDE above $((BESIDE0 + 2))
ADDED=$LEVEL_NOW
typed_step hpAmountSlider 100 "Amount "
wait_grey edit_effects_sharpening_strong $BESIDE above $((ADDED + 5))
STRONG=$LEVEL_NOW
FIELD1=$(grey edit_effects_sharpening_strong $FIELD) || exit 1
[ $((FIELD1 - FIELD0)) -le 2 ] && [ $((FIELD0 - FIELD1)) -le 2 ] || fail "the far field moved: $FIELD0 -> $FIELD1"

# The type list: Unsharp Mask, one step; its sliders show.
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button typeComboBox"
sleep 0.6
xdotool key Down Down Return || fail "xdotool key"
wait_trace_after "$MARK" "edit: history Type Unsharp Mask" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the type made more than one step"
wait_trace_after "$MARK" "pane: edit umAmountSlider " 30
wait_grey edit_effects_sharpening_unsharp $BESIDE below $((STRONG - 3))
UNSHARP=$LEVEL_NOW

# Ctrl+Z twice: the high pass at its first amount again.
undo_to edit_effects_sharpening_undo $BESIDE above $((UNSHARP + 2)) "$STRONG"
undo_to edit_effects_sharpening_undo $BESIDE below $((STRONG - 3)) "$ADDED"
echo "beside $BESIDE0 -> added $ADDED -> amount 100 $STRONG (field $FIELD0 -> $FIELD1) -> unsharp $UNSHARP -> undo $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
