#!/bin/sh
# Under an X server with a window manager: a photo of a blue sky over brown ground opened in the edit
# module; on the Local tab an adjustment layer with Exposure 1 brightens the whole photo. Its pane's
# masking options show the AI mask row; its category button opens the picker (the photo analysed
# once), ticking Sky tints the sky in the view, and Apply makes the sky the adjustment's mask as one
# "AI Mask" step: the sky stays bright, the ground is back as it was. Ctrl+Z brightens the ground
# again. The screens are kept as <build>/screenshots/edit_quick_mask_{bright,popup,sky,applied,
# undone}.png.
. "$(dirname "$0")/lib.sh"
sky_in_edit
GROUND0=$(grey edit_quick_mask_start $GROUND) || exit 1
SKY0=$(grey edit_quick_mask_start $SKY) || exit 1

# An adjustment layer brightening the whole photo.
sleep 0.5
local_adjustment_added
adjustment_exposure_typed 1
CORNER=$GROUND
wait_corner edit_quick_mask_bright above $((GROUND0 + 25))
BRIGHT_GROUND=$CORNER_LEVEL
CORNER=$SKY
wait_corner edit_quick_mask_bright above $((SKY0 + 8))
BRIGHT_SKY=$CORNER_LEVEL
set -- $(box_colour "$SCREENSHOTS/edit_quick_mask_bright.png" $SKY)
SKY_RED=$1 SKY_BLUE=$3

# The pane's masking options: the photo is analysed once, the AI mask row shown.
wait_trace "pane: widget paneMaskButton" 30
click_traced "pane: widget paneMaskButton"
wait_trace "edit: quick mask made " 60
last_line "edit: quick mask made " | grep -q "Sky" || fail "no sky found: $(last_line "edit: quick mask made ")"
wait_trace "pane: button mAIQuickMaskCategoryBtn" 30
sleep 0.3
click_traced "pane: button mAIQuickMaskCategoryBtn"
wait_trace "edit: quick mask popup " 30
wait_trace "edit: quick mask category Sky" 30
wait_trace "edit: quick mask apply" 30
sleep 0.3
screenshot edit_quick_mask_popup >/dev/null
# A click in the middle of the box's row, right of its text, ticks it (the menu stays).
# The ticked sky tinted red over the view while the picker is open.
tick_sky edit_quick_mask_sky
click_traced "edit: quick mask apply"
wait_trace "edit: history AI Mask" 60
last_line "edit: quick mask installed " | grep -q "Sky" || fail "no sky mask installed"
# The adjustment on the sky only: the ground back as it was, the sky still bright.
CORNER=$GROUND
wait_corner edit_quick_mask_applied below $((GROUND0 + 6))
CORNER=$SKY
LEVEL=$(grey edit_quick_mask_applied $SKY) || exit 1
[ $((LEVEL - BRIGHT_SKY)) -lt 5 ] && [ $((BRIGHT_SKY - LEVEL)) -lt 5 ] ||
  fail "the sky lost the adjustment ($LEVEL, not $BRIGHT_SKY)"
# Undone: the whole photo bright again.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key ctrl+z || fail "xdotool"
CORNER=$GROUND
wait_corner edit_quick_mask_undone above $((BRIGHT_GROUND - 5))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
