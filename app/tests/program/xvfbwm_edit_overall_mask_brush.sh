#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab a Vignette added from the picker darkens every corner; the overall settings pane's Mask toggle
# makes the overall settings the target, and the Mask group's Masking Brush painting in along the
# top edge limits every effect, the vignette among them, to that edge (one "Mask Brush" step: the
# bottom corners grey again, the top-left still dark); Ctrl+Z brings the dark bottom corners back
# and Ctrl+Shift+Z takes them away again; the overall pane's View shows its mask as grey and hides
# it; the program closed and started again on the photo keeps the painted mask. The screens are
# kept as <build>/screenshots/edit_overall_mask_{added,painted,undone,redone,view,hidden,reopened}.png.
SHOTS=edit_overall_mask
MASK_BUTTON="edit: overall mask button"
. "$(dirname "$0")/effect_mask_brush.inc"
