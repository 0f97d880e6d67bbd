#!/bin/sh
# Under an X server: a small raw of a flat grey with five hot photosites (one of each colour of its
# mosaic, and one more), opened in the edit module, shows them as bright specks; a click on the
# Details pane's "Remove Hot Pixels" develops the photo again from a mended mosaic, and no speck is
# left on the screen. Screens: <build>/screenshots/develop_hot_pixels_{before,after}.png.
. "$(dirname "$0")/lib.sh"
develop_open hot.dng "pane: edit exposureSlider " --size 240x160 --fill flat:0.09,0.18,0.144 --hot "60,40;121,40;60,81;121,81;180,120" --hot-level 1.0
details_pane_open "pane: check cbRemoveHotPixels "
sleep 0.5
photo_rect
# specks SHOT: how far the brightest pixel of the photo lies above its median grey.
specks() {
  /usr/bin/python3 - "$1" $rect <<'PY'
import sys
from PIL import Image
x, y, w, h = (int(v) for v in sys.argv[2:6])
px = sorted(Image.open(sys.argv[1]).convert("L").crop((x + 2, y + 2, x + w - 2, y + h - 2)).getdata())
print(px[-1] - px[len(px) // 2])
PY
}
before=$(screenshot develop_hot_pixels_before)
S=$(specks "$before")
[ "$S" -gt 60 ] || fail "the hot photosites show no specks before (brightest $S above the grey)"
box_centre "$(last_line "pane: check cbRemoveHotPixels ")" 5
painted=$(count_lines "view: painted generation")
xdotool mousemove --sync "$((X - 40))" "$Y" click 1 || fail "xdotool"
wait_trace "RAWDecodeRemoveHotPixelsKey" 20
wait_more "$painted" "view: painted generation" 60
deadline=$(($(now_ms) + 60000))
while :; do
  after=$(screenshot develop_hot_pixels_after)
  A=$(specks "$after")
  [ "$A" -lt 12 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "specks still show after Remove Hot Pixels (brightest $A above the grey, $S before)"
  sleep 0.3
done
echo "brightest pixel above the grey: $S before, $A after Remove Hot Pixels"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
