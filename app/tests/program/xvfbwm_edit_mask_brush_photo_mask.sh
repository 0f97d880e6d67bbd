#!/bin/sh
# Under an X server with a window manager: a one-layer grey photo opened in the edit module, no
# local adjustment; the Mask group's Masking Brush, 80 photo pixels wide with feather 50, painting
# out. The first drag along the middle row paints the photo's own mask without a box in the way
# (no window comes, the stroke goes on to the release: one "Mask Brush" step along the whole row),
# and the photo shows the band painted out with the feather's fall-off across its edge (over
# black where nothing is left), not a hard edge. Screens:
# <build>/screenshots/edit_maskbrush_photo_{start,stroked}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 90
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
MID=$((Y0 + H / 2))
A=$((X0 + W / 5))
B=$((X0 + W * 4 / 5))
ROW="$((X0 + W * 2 / 5)) $((MID - 2)) $((W / 5)) 5"
TOP="$((X0 + W * 2 / 5)) $((Y0 + H / 10)) $((W / 5)) $((H / 12))"
BEFORE=$(grey edit_maskbrush_photo_start $ROW) || exit 1

pick_mask_brush
wait_trace "tools: bar PTm2 shown" 30
wait_trace "edit: brush bar maskBrushPaintOut " 30
click_traced "edit: brush bar maskBrushPaintOut"
sleep 0.3
brush_bar_value maskBrushSize 80
brush_bar_value maskBrushFeather 50

shown_before=$(windows_shown)
trace_mark
drag_along "$A" "$B" "$MID"
wait_trace_after "$MARK" "edit: mask stroke out " 30
wait_trace_after "$MARK" "edit: history Mask Brush" 30
sleep 0.5
[ "$(windows_shown)" -le "$shown_before" ] || fail "a window came up during the stroke"
set -- $(last_line "edit: mask stroke out ")
[ "$8" = 0 ] || fail "the stroke was refused: $(last_line "edit: mask stroke out ")"
[ "$(count_lines "edit: history Mask Brush")" -eq 1 ] || fail "the drag made more than one step"

# The band painted out along the whole row; above it the photo as it was.
CORNER=$ROW
wait_corner edit_maskbrush_photo_stroked below $((BEFORE / 3))
shot=$(screenshot edit_maskbrush_photo_stroked)
REST=$(box_colour "$shot" $TOP | awk '{ print int(($1 + $2 + $3) / 3) }')
[ $((REST - BEFORE)) -lt 4 ] && [ $((BEFORE - REST)) -lt 4 ] || fail "the photo changed beyond the stroke ($REST, not $BEFORE)"
NEAR_END=$(box_colour "$shot" $((A + W / 20)) $((MID - 2)) 5 5 | awk '{ print int(($1 + $2 + $3) / 3) }')
[ "$NEAR_END" -lt $((BEFORE / 3)) ] || fail "the stroke's start is not painted out ($NEAR_END): the drag was cut"

# Across the edge, up the middle column from the row: the levels between the band's black and
# the photo's grey (the feather's fall-off) are several, not none.
RADIUS=$((40 * W / 600))
RAMP=$(/usr/bin/python3 - "$shot" "$((X0 + W / 2))" "$MID" "$RADIUS" "$BEFORE" <<'PY'
import sys
from PIL import Image
shot, x, mid, r, grey = sys.argv[1], *(int(v) for v in sys.argv[2:])
img = Image.open(shot).convert("L")
levels = [img.getpixel((x, mid - d)) for d in range(0, 2 * r + 4)]
print(sum(1 for v in levels if 6 < v < grey - 6), " ".join(str(v) for v in levels))
PY
)
echo "the edge's fall-off (pixels between, then the column): $RAMP"
[ "${RAMP%% *}" -ge 3 ] || fail "the stroke's edge is hard: $RAMP"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
