#!/bin/sh
# Under an X server with a window manager: a one-layer grey photo opened in the edit module; Local
# > Adjustment Brush picked, its brush 80 photo pixels wide with feather 50; the first drag along
# the middle row opens no box (no window comes, the stroke goes on to the release) and paints in
# ("edit: mask stroke in"): the brush made its own local adjustment first ("Add Adjustment", then
# one "Mask Brush" step), the photo's own layer keeps no mask, and the row shows the photo as it was
# (no black). The adjustment's Exposure then typed as 1 brightens the stroke alone, the rest as it
# was, and across the stroke's edge the light falls off over several pixels (the feather's ramp),
# not at once. Screens: <build>/screenshots/edit_adjbrush_{start,stroked,exposed}.png.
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
ROW="$((X0 + W * 2 / 5)) $((MID - 2)) $((W / 5)) 5"
TOP="$((X0 + W * 2 / 5)) $((Y0 + H / 10)) $((W / 5)) $((H / 12))"
BEFORE=$(grey edit_adjbrush_start $ROW) || exit 1

row_pick Local P2ab 1
brush_bar_value maskBrushSize 80
brush_bar_value maskBrushFeather 50

# The first stroke: no box, painted in, on an adjustment of its own.
shown_before=$(windows_shown)
trace_mark
drag_along "$A" "$B" "$MID"
wait_trace_after "$MARK" "edit: mask stroke in " 30
wait_trace_after "$MARK" "edit: history Add Adjustment" 30
wait_trace_after "$MARK" "edit: history Mask Brush" 30
sleep 0.5
[ "$(windows_shown)" -le "$shown_before" ] || fail "a window came up during the first stroke"
grep -aq "edit: mask stroke out " "$T/trace" && fail "the first stroke painted out"
set -- $(last_line "edit: mask stroke in ")
[ "$8" = 0 ] || fail "the stroke was refused: $(last_line "edit: mask stroke in ")"
STROKED=$(grey edit_adjbrush_stroked $ROW) || exit 1
[ $((STROKED - BEFORE)) -lt 4 ] && [ $((BEFORE - STROKED)) -lt 4 ] ||
  fail "the stroke of an adjustment at rest changed the photo: $BEFORE -> $STROKED"

# The adjustment's Exposure: the stroke brighter, the rest as it was.
adjustment_exposure_typed 1
CORNER=$ROW
wait_corner edit_adjbrush_exposed above $((BEFORE + 25))
BRIGHT=$CORNER_LEVEL
shot=$(screenshot edit_adjbrush_exposed)
REST=$(box_colour "$shot" $TOP | awk '{ print int(($1 + $2 + $3) / 3) }')
[ $((REST - BEFORE)) -lt 4 ] && [ $((BEFORE - REST)) -lt 4 ] || fail "the adjustment acts beyond the stroke ($REST, not $BEFORE)"

# Across the edge, up the middle column from the row: the pixels between the stroke's light and
# the photo's grey (the ramp) are several, not one.
RADIUS=$((40 * W / 600))
RAMP=$(/usr/bin/python3 - "$shot" "$((X0 + W / 2))" "$MID" "$RADIUS" "$BEFORE" "$BRIGHT" <<'PY'
import sys
from PIL import Image
shot, x, mid, r, low, high = sys.argv[1], *(int(v) for v in sys.argv[2:])
img = Image.open(shot).convert("L")
levels = [img.getpixel((x, mid - d)) for d in range(0, 2 * r + 4)]
print(sum(1 for v in levels if low + 6 < v < high - 6), " ".join(str(v) for v in levels))
PY
)
echo "the edge's ramp (pixels between, then the column): $RAMP"
[ "${RAMP%% *}" -ge 3 ] || fail "the stroke's edge is hard: $RAMP"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
