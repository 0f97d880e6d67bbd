#!/bin/sh
# Under an X server: a picture whose red, green and blue run differently across it is shown, and
# xshot's PNG of the screen holds exactly the pixels ImageMagick's import reads from the same
# screen, with the sRGB tag; without a display it fails, says why and leaves no file.
#   XSHOT: the tool.
set -u
: "${XSHOT:?XSHOT names the tool}"
T=$(mktemp -d "${TMPDIR:-/tmp}/xshot-test.XXXXXX") || exit 1
viewer=
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/bin/python3 - "$T/picture.png" <<'PY' || fail "cannot make the picture"
import sys
import numpy
from PIL import Image
y, x = numpy.mgrid[0:300, 0:400]
rgb = numpy.stack([x * 255 // 399, y * 255 // 299, (x + 2 * y) % 256], axis=-1).astype(numpy.uint8)
rgb[0, 0] = (17, 201, 99)  # a corner the screen holds nowhere else, where the search starts
Image.fromarray(rgb, "RGB").save(sys.argv[1])
PY
display -geometry +40+30 "$T/picture.png" &
viewer=$!
# The window is up once the screen holds the picture's first pixels; until then, try again.
tries=0
until "$XSHOT" "$T/xshot.png" && /usr/bin/python3 - "$T/xshot.png" "$T/picture.png" <<'PY'
import sys
import numpy
from PIL import Image
shot = numpy.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
pic = numpy.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
h, w = pic.shape[:2]
ys, xs = numpy.nonzero((shot[:, :, 0] == pic[0, 0, 0]) & (shot[:, :, 1] == pic[0, 0, 1]) & (shot[:, :, 2] == pic[0, 0, 2]))
for y0, x0 in zip(ys, xs):
    if y0 + h <= shot.shape[0] and x0 + w <= shot.shape[1] and (shot[y0:y0 + h, x0:x0 + w] == pic).all():
        sys.exit(0)
sys.exit(1)
PY
do
  tries=$((tries + 1))
  [ "$tries" -lt 40 ] || fail "the picture never appeared whole in xshot's screen"
  sleep 0.1
done
import -window root "$T/import.png" || fail "import"
"$XSHOT" "$T/xshot.png" || fail "xshot"
/usr/bin/python3 - "$T/xshot.png" "$T/import.png" <<'PY' || fail "xshot's screen differs from import's"
import sys
import numpy
from PIL import Image
shot = Image.open(sys.argv[1])
assert shot.mode == "RGB", shot.mode
assert "srgb" in shot.info, shot.info
a = numpy.asarray(shot).astype(int)
b = numpy.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
assert a.shape == b.shape, (a.shape, b.shape)
assert (a == b).all(), f"{int((a != b).any(axis=-1).sum())} pixels differ"
PY

err=$(DISPLAY=:999999 "$XSHOT" "$T/none.png" 2>&1) && fail "xshot without a display succeeded"
case $err in *"cannot connect to the X display"*) ;; *) fail "xshot without a display said: $err" ;; esac
[ ! -e "$T/none.png" ] || fail "xshot without a display left a file"
err=$("$XSHOT" "$T/no/such/folder/x.png" 2>&1) && fail "xshot into a missing folder succeeded"
case $err in *"cannot write"*) ;; *) fail "xshot into a missing folder said: $err" ;; esac
echo "xshot: the screen as import reads it"
