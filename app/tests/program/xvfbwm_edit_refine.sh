#!/bin/sh
# Under an X server with a window manager: a photo dark on its left half and light on its right
# opened for editing, a local adjustment with Exposure 1 added from the Local tab; the Masking
# Brush paints it into a band along the dark half that stops short of the light half; the Refine
# group's Refine Brush (tool 6, its bar "tools: bar P2rf shown"), Refine In at size 200, dragged
# over the band's end takes the rest of the dark half's row in (one "Refine Brush" step) and
# leaves the light half as it was; Ctrl+Z gives the gap back. The screens are kept as
# <build>/screenshots/edit_refine_{bright,band,refined,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 80 -fill "rgb(180,180,180)" -draw "rectangle 300,0 599,399"
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
MID=$((Y0 + H / 2))
# px X: the screen's x of the photo's x (600 across).
px() { echo $((X0 + $1 * W / 600)); }
BOXW=$((10 * W / 600))
BAND="$(px 100) $((MID - 2)) $BOXW 5"
GAP="$(px 272) $((MID - 2)) $BOXW 5"
LIGHT="$(px 340) $((MID - 2)) $BOXW 5"
CORNER=$BAND
BEFORE=$(grey edit_refine_start $BAND) || exit 1
LIGHT_BEFORE=$(grey edit_refine_start $LIGHT) || exit 1
[ $((LIGHT_BEFORE - BEFORE)) -gt 40 ] || fail "no edge of light on the first screen ($BEFORE, $LIGHT_BEFORE)"

sleep 0.5
local_adjustment_bright edit_refine_bright

# The Masking Brush paints in a band along the middle row, its end 30 photo px or more short of
# the light half.
pick_mask_brush
wait_trace "tools: bar PTm2 shown" 30
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3
brush_bar_value maskBrushSize 80
drag_along "$(px 40)" "$(px 180)" "$MID"
wait_trace "edit: history Mask Brush" 30
CORNER=$GAP
wait_corner edit_refine_band below $((BEFORE + 6))
ON_BAND=$(grey edit_refine_band $BAND) || exit 1
LIGHT_BAND=$(grey edit_refine_band $LIGHT) || exit 1
[ "$ON_BAND" -ge $((BEFORE + 15)) ] || fail "the band is not brighter ($ON_BAND over $BEFORE)"
echo "band $ON_BAND, gap $CORNER_LEVEL, light side $LIGHT_BAND" >&2

# The Refine Brush: its bar, In, size 200; one drag from the band's end to the light half's edge.
pick_refine_tool P2rf 6
wait_trace "tools: bar P2rf shown" 30
wait_trace "edit: brush bar refineIn " 30
click_traced "edit: brush bar refineIn"
wait_trace "edit: refine mode in" 30
brush_bar_value refineSize 200
trace_mark
drag_along "$(px 200)" "$(px 290)" "$MID"
wait_trace_after "$MARK" "edit: refine stroke in " 30
wait_trace_after "$MARK" "edit: history Refine Brush" 30
grep -aq "edit: refine stroke in .* size 200" "$T/trace" || fail "the refine stroke's brush is not 200 px"
CORNER=$GAP
wait_corner edit_refine_refined above $((BEFORE + 15))
LIGHT_NOW=$(grey edit_refine_refined $LIGHT) || exit 1
echo "refined gap $CORNER_LEVEL, light side $LIGHT_NOW" >&2
[ $((LIGHT_NOW - LIGHT_BAND)) -le 6 ] || fail "the light side was taken in ($LIGHT_NOW over $LIGHT_BAND)"
[ "$(grep -ac "edit: history Refine Brush" "$T/trace")" -eq 1 ] || fail "not one refine step"

# Ctrl+Z: the gap left out again.
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_refine_undone below $((BEFORE + 6))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
