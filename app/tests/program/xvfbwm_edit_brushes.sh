#!/bin/sh
# Under an X server with a window manager: a mid-grey photo opened for editing, a local adjustment
# with Exposure 1 added from the Local tab; the Mask group's Masking Brush shows its bar ("tools:
# bar PTm2 shown"); with Paint In and the bar's size set to 40, one drag across the photo brightens
# a band about 40 photo pixels high along it and nothing 60 px above or below it (one "Mask Brush"
# step); the Refine group's Chisel Brush (its bar "tools: bar P2ch shown") narrows the band along a
# drag (one "Chisel Brush" step, Ctrl+Z gives it back), the Blur Brush shows its bar; Ctrl+Z
# takes the band away. The screens are kept as <build>/screenshots/edit_brushes_
# {bright,band,chisel,chisel_undone,blur_bar,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 110
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
MID=$((Y0 + H / 2))
A=$((X0 + W / 5))
B=$((X0 + W * 4 / 5))
ROW="$((X0 + W * 2 / 5)) $((MID - 2)) $((W / 5)) 5"
ABOVE="$((X0 + W * 2 / 5)) $((MID - 60 - 3)) $((W / 5)) 6"
BELOW="$((X0 + W * 2 / 5)) $((MID + 60 - 3)) $((W / 5)) 6"
CORNER=$ROW
BEFORE=$(grey edit_brushes_start $CORNER) || exit 1

sleep 0.5
local_adjustment_bright edit_brushes_bright

# The Mask group's Masking Brush, its bar shown.
pick_mask_brush
wait_trace "tools: bar PTm2 shown" 30
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3
brush_bar_value maskBrushSize 40

# One drag along the middle row, painting in: on a mask not painted yet the adjustment then acts
# on the band alone.
drag_along "$A" "$B" "$MID"
wait_trace "edit: mask stroke in " 30
grep -aq "edit: mask stroke in .* size 40" "$T/trace" || fail "the stroke's brush is not 40 px"
wait_trace "edit: history Mask Brush" 30
CORNER=$ABOVE
wait_corner edit_brushes_band below $((BEFORE + 6))
BAND=$(grey edit_brushes_band $ROW) || exit 1
LOW=$(grey edit_brushes_band $BELOW) || exit 1
[ "$BAND" -ge $((BEFORE + 15)) ] || fail "the band is not brighter ($BAND over $BEFORE)"
[ "$LOW" -lt $((BEFORE + 6)) ] || fail "60 px below the stroke the adjustment acts ($LOW over $BEFORE)"
# The band's height at half the step, in photo pixels (the photo is 600 px wide).
HALF=$(((BAND + BEFORE) / 2))
band_height() {
  /usr/bin/python3 - "$SCREENSHOTS/$1.png" "$((X0 + W / 2))" "$Y0" "$H" "$HALF" "$W" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('L')
x, y0, h, half, w = (int(v) for v in sys.argv[2:7])
rows = sum(1 for y in range(y0, y0 + h) if shot.getpixel((x, y)) > half)
print(round(rows * 600 / w))
PY
}
HIGH=$(band_height edit_brushes_band) || fail "no band height"
echo "band $HIGH photo px high at level $HALF" >&2
[ "$HIGH" -ge 25 ] && [ "$HIGH" -le 48 ] || fail "the band is $HIGH photo px high, not about 40"

# The bar's More button opens the settings used less often (spacing, pen pressure, the smart
# brush's threshold and transition); Escape closes them.
windows_before=$(windows_shown)
click_traced "edit: brush bar maskBrushMore"
wait_windows_more "$windows_before" 30
sleep 0.3
screenshot edit_brushes_more >/dev/null || exit 1
xdotool key Escape || fail "xdotool"
sleep 0.3

# The bar's Invert turns the mask inside out (one "Invert Mask" step: the adjustment then acts
# above the band and not on it); Ctrl+Z puts it back.
trace_mark
click_traced "edit: brush bar maskBrushInvert"
wait_trace_after "$MARK" "edit: history Invert Mask" 30
CORNER=$ABOVE
wait_corner edit_brushes_inverted above $((BEFORE + 15))
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_brushes_inverted_undone below $((BEFORE + 6))
# Its Reset takes the painting away (the adjustment over the whole photo again); Ctrl+Z puts it back.
click_traced "edit: brush bar maskBrushReset"
wait_corner edit_brushes_reset above $((BEFORE + 15))
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_brushes_reset_undone below $((BEFORE + 6))

# The Refine group's Chisel Brush shows its bar; with a brush wider than the band and the amount
# at 50 (edge pixels taken ten photo pixels deep), one drag along the band narrows it (one
# "Chisel Brush" step) and Ctrl+Z gives its width back.
pick_refine_tool P2ch 7
wait_trace "tools: bar P2ch shown" 30
brush_bar_value chiselSize 120
brush_bar_value chiselAmount 50
trace_mark
drag_along "$A" "$B" "$MID"
wait_trace_after "$MARK" "edit: chisel stroke out " 30
wait_trace_after "$MARK" "edit: history Chisel Brush" 30
# band_until SHOT below|above N: screenshots until the band is less (more) than N photo px high.
band_until() {
  bu_deadline=$(($(now_ms) + 20000))
  while :; do
    screenshot "$1" >/dev/null || exit 1
    BAND_HIGH=$(band_height "$1") || fail "no band height in $1"
    if [ "$2" = below ]; then [ "$BAND_HIGH" -lt "$3" ] && return 0; else [ "$BAND_HIGH" -gt "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$bu_deadline" ] || fail "$1: the band stays $BAND_HIGH photo px high, not $2 $3"
    sleep 0.3
  done
}
band_until edit_brushes_chisel below $((HIGH - 7))
echo "chiselled band $BAND_HIGH photo px high (was $HIGH)" >&2
xdotool key ctrl+z || fail "xdotool"
band_until edit_brushes_chisel_undone above $((HIGH - 4))

# The Blur Brush shows its own bar.
pick_refine_tool P2bb 8
wait_trace "tools: bar P2bb shown" 30
sleep 0.5
screenshot edit_brushes_blur_bar >/dev/null || exit 1

# Ctrl+Z: the band gone, the photo as it was without the adjustment's mask.
xdotool key ctrl+z || fail "xdotool"
CORNER=$ROW
wait_corner edit_brushes_undone above $((BRIGHT - 4))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
