#!/bin/sh
# Under an X server: a raw whose embedded preview is the camera's rendering two stops brighter than
# the photo's own develop, opened in the edit module; the "Tone & Color" pane offers "AI Match", and
# a click on it develops the photo onto its preview: an exposure near +2, and the photo's mean linear
# brightness on the screen about four times what it was. "Manual" then brings the photo back.
# Screens: <build>/screenshots/develop_ai_match_{before,after,manual}.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: button btnAIMatch " --size 1500x1000 --fill chart --preview developed:2 --preview-size 750x500
photo_rect
before=$(screenshot develop_ai_match_before)

# ratio BEFORE AFTER: the mean linear brightness of the second over the first, over the pixels
# that are neither near black nor bright enough to clip four times brighter.
ratio() {
  /usr/bin/python3 - "$1" "$2" $rect <<'PY'
import sys
from PIL import Image
lin = lambda v: (v / 255 / 12.92) if v <= 10 else (((v / 255) + 0.055) / 1.055) ** 2.4
x, y, w, h = (int(v) for v in sys.argv[3:7])
box = (x + w // 8, y + h // 8, x + w - w // 8, y + h - h // 8)
a, b = (list(Image.open(p).convert("L").crop(box).getdata()) for p in sys.argv[1:3])
pairs = [(p, q) for p, q in zip(a, b) if 20 <= p <= 110 and q <= 250]
print("%.2f" % (sum(lin(q) for _, q in pairs) / max(1e-9, sum(lin(p) for p, _ in pairs))) if len(pairs) > 100 else "0")
PY
}

trace_mark
box_centre "$(last_line "pane: button btnAIMatch ")" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace_after "$MARK" "pane: auto tone 2 exposure" 30
exposure=$(last_line "pane: auto tone 2 exposure" | awk '{ print $NF }')
echo "AI Match exposure $exposure"
/usr/bin/python3 -c "import sys; sys.exit(0 if 1.7 <= float('$exposure') <= 2.3 else 1)" ||
  fail "AI Match set exposure $exposure, not near +2"
wait_trace_after "$MARK" "view: painted generation" 30
deadline=$(($(now_ms) + 30000))
while :; do
  after=$(screenshot develop_ai_match_after)
  R=$(ratio "$before" "$after")
  /usr/bin/python3 -c "import sys; sys.exit(0 if 2.8 <= float('$R') <= 5.6 else 1)" && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo is not about four times brighter after AI Match (ratio $R)"
  sleep 0.3
done
echo "linear brightness ratio after AI Match: $R"

trace_mark
box_centre "$(last_line "pane: button btnManual ")" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace_after "$MARK" "pane: auto tone 0 exposure 0.00" 30
deadline=$(($(now_ms) + 30000))
while :; do
  manual=$(screenshot develop_ai_match_manual)
  R=$(ratio "$before" "$manual")
  /usr/bin/python3 -c "import sys; sys.exit(0 if 0.9 <= float('$R') <= 1.1 else 1)" && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Manual did not bring the photo back (ratio $R)"
  sleep 0.3
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
