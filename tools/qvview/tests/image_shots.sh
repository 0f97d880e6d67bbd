#!/bin/sh
# qvview --image over a textured JPEG opened by the preview service's full-size road: at 100 %
# the view holds the photo's own pixels around the centre asked for; at fit on a screen of device
# pixel ratio 2 the whole photo, one level large enough; a pan and the wheel's zooms time every
# frame beside the QPainter peer. Usage: image_shots.sh QVVIEW
set -eu
qvview=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME"
export QT_QPA_PLATFORM=offscreen
/usr/bin/convert -size 3000x2000 plasma:fractal +noise Gaussian -quality 92 "$t/p.jpg"
"$qvview" --image "$t/p.jpg" --zoom 1 --center 0.3,0.6 --size 800x600 --shot "$t/a.png" > "$t/one.json"
"$qvview" --image "$t/p.jpg" --zoom fit --size 800x600 --dpr 2 --shot "$t/fit.png" > "$t/fit.json"
"$qvview" --image "$t/p.jpg" --zoom 1 --size 800x600 --pan 600,0 --over 300 --wheel fit,0.25,4,fit > "$t/pan.json"
/usr/bin/convert "$t/p.jpg" -crop 800x600+500+900 +repage "$t/ref.png"
/usr/bin/convert "$t/p.jpg" -resize 1600x1200 "$t/fitref.png"
/usr/bin/python3 - "$t" <<'PY'
import json, sys
from PIL import Image, ImageChops, ImageStat
t = sys.argv[1]
line = lambda name: json.loads(open(t + "/" + name).read().strip().splitlines()[-1])
one, fit, pan = line("one.json"), line("fit.json"), line("pan.json")
# 100 %: the photo's own pixels, the crop of the asked place exactly.
assert one["magnification"] == 1 and one["image"] == [3000, 2000] and one["level"] == [3000, 2000], one
assert abs(one["center"][0] - 0.3) < 1e-6 and abs(one["center"][1] - 0.6) < 1e-6, one
shot, ref = Image.open(t + "/a.png").convert("RGB"), Image.open(t + "/ref.png").convert("RGB")
assert shot.size == (800, 600), shot.size
mae = sum(ImageStat.Stat(ImageChops.difference(shot, ref)).mean) / 3
assert mae <= 2.55, mae
# Fit at device pixel ratio 2: 1600 device pixels across, from the full level (1500 is too small).
assert abs(fit["fit"] - 1600 / 3000) < 1e-6 and fit["level"] == [3000, 2000], fit
shot = Image.open(t + "/fit.png").convert("RGB")
assert shot.size == (1600, 1200), shot.size
# The photo fills the width and is centred in the height: background bands above and below.
top = shot.crop((0, 0, 1600, 30))
assert max(ImageStat.Stat(top).stddev) < 1, "the band above the photo is the background"
body = shot.crop((0, 100, 1600, 1100))
ref = Image.open(t + "/fitref.png").convert("RGB").crop((0, 100 - 67, 1600, 1100 - 67))
mae = sum(ImageStat.Stat(ImageChops.difference(body, ref)).mean) / 3
assert mae <= 8, mae
# The pan and the wheel: frames timed, the peer run over the same level.
assert pan["steps"] == 37 and pan["frames"] > 0 and pan["peer_frames"] > 0, pan
assert 0 < pan["frame_p50_ms"] <= pan["frame_p99_ms"] <= pan["frame_max_ms"], pan
assert pan["magnification"] == pan["fit"], pan
print("image shots ok", one["level"], fit["level"], pan["frames"])
PY
