#!/bin/sh
# Under a window manager: an sRGB JPEG chart of saturated and everyday colours (the primaries and
# secondaries, greens, blues, oranges, skin tones, greys) opened in the edit module with no edit is
# drawn on the screen (sRGB: the X server's has no profile of its own) within 2 levels of the file,
# every patch; saturated greens and blues keep their red. The screen is kept as
# <build>/screenshots/edit_srgb_chart.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/chart.jpg"
# The chart: 6 x 5 patches of 200 x 160, written at quality 100 without chroma subsampling (each
# patch's middle holds its colour exactly); the colours listed in $T/patches, one a line.
/usr/bin/python3 - "$F" "$T/patches" <<'PY' || fail "cannot make the chart"
import sys
from PIL import Image, ImageDraw
patches = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255),
           (44, 219, 72), (30, 200, 40), (0, 160, 60), (100, 230, 20), (20, 120, 240), (10, 40, 200),
           (60, 90, 255), (255, 140, 0), (240, 100, 20), (255, 170, 60), (224, 172, 140), (198, 134, 100),
           (141, 85, 54), (255, 219, 172), (128, 128, 128), (20, 20, 20), (235, 235, 235), (200, 30, 30),
           (120, 20, 160), (1, 254, 3), (250, 2, 128), (5, 5, 250), (12, 200, 190), (180, 60, 200)]
im = Image.new("RGB", (6 * 200, 5 * 160))
d = ImageDraw.Draw(im)
for i, c in enumerate(patches):
    x, y = (i % 6) * 200, (i // 6) * 160
    d.rectangle([x, y, x + 199, y + 159], fill=c)
im.save(sys.argv[1], quality=100, subsampling=0)
with open(sys.argv[2], "w") as out:
    for c in patches:
        out.write("%d %d %d\n" % c)
PY
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
photo_rect
set -- $rect
X=$1 Y=$2 W=$3 H=$4
[ "$W" -gt 300 ] && [ "$H" -gt 200 ] || fail "the photo is drawn at $rect"
# Each patch's middle fifth against its colour in the file, on a screenshot of the photo drawn; the
# developed photo replaces any picture shown before it, so a few looks are allowed until it is.
# Prints the worst difference and the patches more than 2 levels off.
compare() {
  /usr/bin/python3 - "$1" "$T/patches" $X $Y $W $H <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
patches = [tuple(int(v) for v in line.split()) for line in open(sys.argv[2])]
x0, y0, w, h = (int(v) for v in sys.argv[3:7])
worst, off = 0, []
for i, want in enumerate(patches):
    px, py = x0 + ((i % 6) * 2 + 1) * w / 12.0, y0 + ((i // 6) * 2 + 1) * h / 10.0
    box = shot.crop((int(px - w / 60), int(py - h / 50), int(px + w / 60), int(py + h / 50)))
    seen = tuple(sorted(c.getdata())[len(c.getdata()) // 2] for c in box.split())
    d = max(abs(a - b) for a, b in zip(seen, want))
    worst = max(worst, d)
    if d > 2:
        off.append("%s as %s" % (want, seen))
print(worst, "; ".join(off))
PY
}
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_srgb_chart)
  result=$(compare "$shot") || fail "cannot read the screenshot"
  [ "${result%% *}" -le 2 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "patches drawn more than 2 levels off the file: ${result#* }"
  sleep 0.5
done
echo "worst difference ${result%% *} levels over $(wc -l < "$T/patches") patches"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
