#!/bin/sh
# Under an X server: a raw opened in the edit module; the "Details" pane opened in the develop
# column. Dragging its sharpening Amount with Alt held shows the photo's luminance alone (no colour
# left on the screen), letting go shows the colours again with the photo sharpened; the pane's
# reset puts the details back as one step, and the photo on the screen is what it was before.
# Screens: <build>/screenshots/develop_details_{before,alt,sharpened,reset}.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: edit exposureSlider " --size 1500x1000 --fill chart
details_pane_open "pane: track sharpnessSlider "
sleep 0.5
photo_rect
before=$(screenshot develop_details_before)

# colour SHOT: the mean spread between the largest and smallest channel of the photo's pixels.
colour() {
  /usr/bin/python3 - "$1" $rect <<'PY'
import sys
from PIL import Image
x, y, w, h = (int(v) for v in sys.argv[2:6])
px = list(Image.open(sys.argv[1]).convert("RGB").crop((x + w // 20, y + h // 20, x + w - w // 20, y + h - h // 20)).getdata())
print("%.1f" % (sum(max(p) - min(p) for p in px) / len(px)))
PY
}
# differs A B: the mean absolute difference of the photo's pixels between two screens.
differs() {
  /usr/bin/python3 - "$1" "$2" $rect <<'PY'
import sys
from PIL import Image, ImageChops, ImageStat
x, y, w, h = (int(v) for v in sys.argv[3:7])
a, b = (Image.open(p).convert("RGB").crop((x, y, x + w, y + h)) for p in sys.argv[1:3])
print("%.2f" % (sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3))
PY
}
BEFORE_COLOUR=$(colour "$before")
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$BEFORE_COLOUR') > 10 else 1)" ||
  fail "the chart shows no colour before (spread $BEFORE_COLOUR)"

# Alt held while the Amount's handle is dragged to the right: luminance alone.
set -- $(last_line "pane: track sharpnessSlider ")
hx=$(($5 + ${10})) hy=$(($6 + ${11}))
painted=$(count_lines "view: painted generation")
xdotool mousemove --sync "$hx" "$hy" keydown alt mousedown 1 || fail "xdotool"
for step in 10 20 30 40 50 60; do
  xdotool mousemove --sync "$((hx + step))" "$hy" || fail "xdotool"
  sleep 0.05
done
wait_trace "RAWDecodeSharpnessKey" 20
wait_more "$painted" "view: painted generation" 30
deadline=$(($(now_ms) + 30000))
while :; do
  alt=$(screenshot develop_details_alt)
  C=$(colour "$alt")
  /usr/bin/python3 -c "import sys; sys.exit(0 if float('$C') < 2 else 1)" && break
  [ "$(now_ms)" -lt "$deadline" ] || { xdotool mouseup 1 keyup alt; fail "Alt while dragging did not show the luminance alone (spread $C)"; }
  sleep 0.3
done
echo "colour spread: $BEFORE_COLOUR before, $C with Alt held"
painted=$(count_lines "view: painted generation")
settled=$(count_lines " settled")
xdotool mouseup 1 keyup alt || fail "xdotool"
wait_more "$settled" " settled" 20
last_line " settled"
wait_more "$painted" "view: painted generation" 30
deadline=$(($(now_ms) + 30000))
while :; do
  sharpened=$(screenshot develop_details_sharpened)
  C=$(colour "$sharpened")
  D=$(differs "$before" "$sharpened")
  /usr/bin/python3 -c "import sys; sys.exit(0 if float('$C') > 10 and float('$D') > 0.05 else 1)" && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "after the release the photo is not shown sharpened in colour (spread $C, difference $D)"
  sleep 0.3
done
echo "after the release: colour spread $C, difference from before $D"

# The pane's reset: the details back, the photo as it was. The pane's header has scrolled out of
# the column's view: the wheel brings it back (its place is traced when it shows again).
shown=$(count_lines "pane: reset details ")
n=0
until [ "$(count_lines "pane: reset details ")" -gt "$shown" ]; do
  n=$((n + 1))
  [ "$n" -le 20 ] || fail "the Details pane's header never scrolled back into view"
  xdotool mousemove "$wx" "$wy" click 4 || fail "xdotool wheel"
  sleep 0.25
done
sleep 0.5
box_centre "$(last_line "pane: reset details ")" 5
painted=$(count_lines "view: painted generation")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_more "$painted" "view: painted generation" 30
deadline=$(($(now_ms) + 30000))
while :; do
  reset=$(screenshot develop_details_reset)
  D=$(differs "$before" "$reset")
  /usr/bin/python3 -c "import sys; sys.exit(0 if float('$D') < 0.05 else 1)" && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "after the reset the photo is not what it was (difference $D)"
  sleep 0.3
done
echo "after the reset: difference from before $D"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
