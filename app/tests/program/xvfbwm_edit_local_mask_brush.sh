#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Local
# tab the Add button adds an adjustment layer and Exposure 1 brightens the whole photo; the Mask
# group's Masking Brush then paints the layer's own mask out across the middle row (one "Mask
# Brush" step: the row grey again, the rest still bright), Ctrl+Z brings the row back bright and
# Ctrl+Shift+Z paints it out again; the pane's View shows the mask as grey and hides it, its Lumen
# makes the luminosity the mask (undone); after its mask Reset, Paint In limits the adjustment to
# the stroke (both undone); the program closed and started again on the photo keeps
# the painted mask. The screens are kept as <build>/screenshots/edit_local_mask_{bright,painted,
# undone,redone,view,hidden,lumen,lumen_undone,reset,painted_in,in_undone,reset_undone,
# reopened}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 90
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 60)) $((Y0 + 20))"
MID=$((Y0 + H / 2))
A=$((X0 + W / 5))
B=$((X0 + W * 4 / 5))
# Boxes on the stroke's row and well above it.
ROW="$((X0 + W * 2 / 5)) $((MID - 2)) $((W / 5)) 5"
TOP="$((X0 + W * 2 / 5)) $((Y0 + H / 10)) $((W / 5)) $((H / 12))"
CORNER=$ROW
BEFORE=$(grey edit_local_mask_start $CORNER) || exit 1

sleep 0.5
local_adjustment_bright edit_local_mask_bright

# The Masking Brush from the Mask group's row.
pick_mask_brush
# The brush 80 photo pixels wide.
brush_bar_value maskBrushSize 80

# A left drag along the middle row from A to B in steps.
drag_along "$A" "$B" "$MID"
wait_trace "edit: mask stroke out " 30
wait_trace "edit: history Mask Brush" 30
wait_corner edit_local_mask_painted below $((BEFORE + 6))
LIT=$(grey edit_local_mask_painted $TOP) || exit 1
[ $((LIT - BRIGHT)) -lt 4 ] && [ $((BRIGHT - LIT)) -lt 4 ] || fail "above the stroke the adjustment is gone ($LIT, not $BRIGHT)"

# Undo and redo of the stroke.
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_mask_undone above $((BRIGHT - 4))
xdotool key ctrl+shift+z || fail "xdotool"
wait_corner edit_local_mask_redone below $((BEFORE + 6))

# The pane's masking options (its header's mask button): View shows the mask as grey (the stroke
# black, the rest white) and hides it again; Lumen makes the layer's luminosity the mask (one
# step: a mid grey, the bright rest taking more of the adjustment than the grey stroke), undone.
wait_trace "pane: widget paneMaskButton" 30
click_traced "pane: widget paneMaskButton"
wait_trace "pane: button maskingOptionsViewButton" 30
sleep 0.3
click_traced "pane: button maskingOptionsViewButton"
wait_trace "edit: mask view cmSG" 30
wait_corner edit_local_mask_view below 30
CORNER=$TOP
wait_corner edit_local_mask_view above 225
trace_mark
click_traced "pane: button maskingOptionsViewButton"
wait_trace_after "$MARK" "edit: mask view cmSN" 30
wait_corner edit_local_mask_hidden above $((BRIGHT - 4))
CORNER=$ROW
wait_corner edit_local_mask_hidden below $((BEFORE + 6))
click_traced "pane: button maskingOptionsLumenButton"
wait_trace "edit: history Luminosity Mask" 30
# A mid grey mask: the rest less bright than under the white mask, still brighter than the stroke.
CORNER=$TOP
wait_corner edit_local_mask_lumen below $((BRIGHT - 4))
LUMEN_TOP=$CORNER_LEVEL
LUMEN_ROW=$(grey edit_local_mask_lumen $ROW) || exit 1
[ "$LUMEN_TOP" -gt "$LUMEN_ROW" ] || fail "the luminosity mask does not follow the layer ($LUMEN_TOP over $LUMEN_ROW)"
CORNER=$ROW
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_mask_lumen_undone below $((BEFORE + 6))
CORNER=$TOP
wait_corner edit_local_mask_lumen_undone above $((BRIGHT - 4))
CORNER=$ROW

# The pane's mask Reset (one step: the whole photo bright again), then Paint In along a row above:
# on a mask not painted yet the adjustment now acts on that row alone; two undos give the stroke back.
ROW2_Y=$((Y0 + H * 3 / 10))
ROW2="$((X0 + W * 2 / 5)) $((ROW2_Y - 2)) $((W / 5)) 5"
wait_trace "pane: button maskingOptionsResetButton" 30
click_traced "pane: button maskingOptionsResetButton"
wait_corner edit_local_mask_reset above $((BRIGHT - 4))
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3
xdotool mousemove --sync "$A" "$ROW2_Y" mousedown 1 || fail "xdotool"
x=$A
while [ "$x" -lt "$B" ]; do
  x=$((x + 12))
  xdotool mousemove --sync "$x" "$ROW2_Y" || fail "xdotool"
done
xdotool mouseup 1 || fail "xdotool"
wait_trace "edit: mask stroke in " 30
wait_corner edit_local_mask_painted_in below $((BEFORE + 6))
IN_ROW=$(grey edit_local_mask_painted_in $ROW2) || exit 1
[ "$IN_ROW" -gt $((BRIGHT - 4)) ] || fail "the row painted in is not bright ($IN_ROW, not $BRIGHT)"
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_mask_in_undone above $((BRIGHT - 4))
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_mask_reset_undone below $((BEFORE + 6))
CORNER=$TOP
wait_corner edit_local_mask_reset_undone above $((BRIGHT - 4))
CORNER=$ROW

# Closed and started again: the painted mask comes back with the layer.
edit_closed
edit_started
CORNER=$TOP
wait_corner edit_local_mask_reopened above $((BRIGHT - 4))
CORNER=$ROW
wait_corner edit_local_mask_reopened below $((BEFORE + 6))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
