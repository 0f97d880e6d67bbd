#!/bin/sh
# qvview under Xvfb over a generated chart raw: an exposure drag, a step after each painted frame,
# ends brighter than it began; the Undo button brings the picture back; the JSON line tells where
# the photo lies and how long the steps took. Usage: drag_shots.sh QVVIEW DNGGEN.PY
set -eu
qvview=$1 dnggen=$2
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME"
unset QT_QPA_PLATFORM  # the X server's screen, not the offscreen one
/usr/bin/python3 "$dnggen" cfa "$t/c.dng" --size 1200x800 --fill chart
"$(dirname "$0")/../../../scripts/with-xvfb.sh" "$qvview" --file "$t/c.dng" --size 1000x600 \
  --drag ToneEnhancerExposure:0:2:20 --shot-before "$t/b.png" --shot "$t/a.png" --shot-undo "$t/u.png" --json \
  --shot-window "${QVVIEW_WINDOW_SHOT:-$t/w.png}" \
  > "$t/out.json"
tail -1 "$t/out.json"
/usr/bin/python3 - "$t" <<'PY'
import json, sys
from PIL import Image, ImageStat
t = sys.argv[1]
j = json.loads(open(t + "/out.json").read().strip().splitlines()[-1])
assert j["steps"] == 20, j
assert 0 < j["drag_p50_ms"] <= j["drag_p99_ms"] <= j["drag_max_ms"], j
# The window is 1000 x 600 with a 240-point panel beside the view: the 1200 x 800 photo fits the
# view's width and is centred in its 600-point height.
fit = j["fit"]
assert 0.6 < fit < 0.64 and j["magnification"] == fit, j
x, y, w, h = j["photo_rect"]
assert x == 0 and abs(w - 1200 * fit) <= 1 and abs(h - 800 * fit) <= 1 and abs(y - (600 - h) / 2) <= 1, j
assert j["level"] == [round(w), round(h)], j
mean = lambda f: ImageStat.Stat(Image.open(f).convert("L")).mean[0]
b, a, u = mean(t + "/b.png"), mean(t + "/a.png"), mean(t + "/u.png")
assert a > b + 10, (b, a)
assert abs(u - b) < 1.5, (b, u)
# Outside the photo the view's background.
shot = Image.open(t + "/b.png").convert("RGB")
assert shot.getpixel((5, 5)) == (38, 38, 38), shot.getpixel((5, 5))
print("drag-shots-ok", round(b), round(a), round(u), j["drag_p99_ms"])
PY
