#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab a Vignette added from the picker darkens every corner; its pane's mask button makes it the
# target, and the Mask group's Masking Brush painting in along the top edge limits the vignette to
# that edge (one "Mask Brush" step: the bottom corners grey again, the top-left still dark); Ctrl+Z
# brings the dark bottom corners back and Ctrl+Shift+Z takes them away again; the pane's View shows
# the vignette's mask as grey (the unpainted bottom black) and hides it; the program closed and
# started again on the photo keeps the painted mask. The screens are kept as
# <build>/screenshots/edit_filter_mask_{added,painted,undone,redone,view,hidden,reopened}.png.
SHOTS=edit_filter_mask
MASK_BUTTON="pane: widget paneMaskButton"
. "$(dirname "$0")/effect_mask_brush.inc"
