#!/bin/sh
# An edit stored by one process and read back by the next: hmdoc edit-session saves a raw's
# exposure and crop as its settings record, a second session prints the record and renders the
# photo as it opens, the preview service's accurate picture shows the crop while the fast one is
# the embedded preview, and the file road writes a one-layer layered document beside the raw and
# a two-layer one whose composite any reader of layered files reads.
# usage: edit_session.sh HMDOC QVPREVIEW SOURCE_DIR
set -eu
HMDOC=$1 QVPREVIEW=$2 SRC=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
t="$work/photos" && mkdir -p "$t"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/c.dng" --size 600x400 --fill chart
"$HMDOC" edit-session "$t/c.dng" --set ToneEnhancerExposure=0.5 --crop 40,30,400,300 --save settings
"$HMDOC" edit-session "$t/c.dng" --print-settings --render "$t/r.tif" | tail -1 | /usr/bin/python3 -c '
import json, sys
s = json.loads(sys.stdin.read())
assert abs(s["ToneEnhancerExposure"] - 0.5) < 1e-6, s
assert s["crop"][:4] == [40, 30, 400, 300], s
print("settings-ok")'
[ "$(identify -format '%w %h' "$t/r.tif")" = "400 300" ] || { echo "render size: $(identify -format '%w %h' "$t/r.tif")"; exit 1; }
echo render-size-ok
"$QVPREVIEW" render --size 256x256 --mode accurate "$t/c.dng" --out "$work/p" >/dev/null
"$QVPREVIEW" render --size 256x256 --mode fast "$t/c.dng" --out "$work/f" >/dev/null
[ "$(identify -format '%[fx:w/h]' "$work"/p/* | cut -c1-4)" = "1.33" ] || { echo "accurate aspect: $(identify -format '%[fx:w/h]' "$work"/p/*)"; exit 1; }
[ "$(identify -format '%[fx:w/h]' "$work"/f/* | cut -c1-3)" = "1.5" ] || { echo "fast aspect: $(identify -format '%[fx:w/h]' "$work"/f/*)"; exit 1; }
echo accurate-shows-crop
# A raw without settings: its accurate picture is balanced as shot, as the develop shows it (the
# grey patches of the chart stay grey).
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/g.dng" --size 600x400 --fill chart --layout "$work/g.json" >/dev/null
"$QVPREVIEW" render --size 600x600 --mode accurate "$t/g.dng" --out "$work/g" >/dev/null
for patch in grey4 grey6; do
  rect=$(/usr/bin/python3 -c '
import json, sys
p = [p for p in json.load(open(sys.argv[1]))["patches"] if p["name"] == sys.argv[2]][0]["rect"]
print("%dx%d+%d+%d" % (p[2] - 10, p[3] - 10, p[0] + 5, p[1] + 5))' "$work/g.json" "$patch")
  spread=$(convert "$work"/g/* -crop "$rect" -resize 1x1 -format '%[fx:255*(max(max(r,g),b)-min(min(r,g),b))]' info: | cut -d. -f1)
  [ "$spread" -le 6 ] || { echo "accurate $patch is not grey: channel spread $spread"; exit 1; }
done
echo accurate-balanced-as-shot
"$HMDOC" edit-session "$t/c.dng" --save file >/dev/null
/usr/bin/python3 "$SRC/tools/psdcheck.py" "$t/c.qvphoto" 2>/dev/null | /usr/bin/python3 -c '
import json, sys
d = json.loads(sys.stdin.read())
assert len(d["layers"]) == 1 and d["width"] == 400 and d["height"] == 300, d
assert d["composite"] and d["composite"]["width"] == 400 and d["composite"]["height"] == 300, d
print("file-ok")'
# Two layers, the copy opaque over its original: any reader of layered files reads a whole
# composite, and it is the top layer's picture: the composite of the same edit saved with one
# layer (the layers themselves keep their raws' sensor data, not the developed pictures).
cp "$t/c.dng" "$t/two.dng"
cp "$t/c.dng" "$t/one.dng"
"$HMDOC" edit-session "$t/two.dng" --set ToneEnhancerExposure=1.0 --duplicate-layer --save file >/dev/null
"$HMDOC" edit-session "$t/one.dng" --set ToneEnhancerExposure=1.0 --save file >/dev/null
mkdir -p "$work/planes" "$work/one"
/usr/bin/python3 "$SRC/tools/psdcheck.py" "$t/one.qvphoto" --dump "$work/one" >/dev/null 2>&1
/usr/bin/python3 "$SRC/tools/psdcheck.py" "$t/two.qvphoto" --dump "$work/planes" 2>/dev/null | /usr/bin/python3 -c '
import json, sys
d = json.loads(sys.stdin.read())
assert len(d["layers"]) == 2 and d["composite"] == {"width": 600, "height": 400, "planes": 4}, d
def plane(folder, name):
    with open(folder + "/" + name, "rb") as f:
        f.readline(); f.readline(); f.readline()
        data = f.read()
    return [data[i] << 8 | data[i + 1] for i in range(0, len(data), 2)]
worst = 0
for channel in range(3):
    top, composite = plane(sys.argv[2], "composite_%d.pgm" % channel), plane(sys.argv[1], "composite_%d.pgm" % channel)
    assert len(top) == len(composite) == 600 * 400, (len(top), len(composite))
    worst = max(worst, max(abs(a - b) for a, b in zip(top, composite)))
assert worst <= 2, worst
print("layered-composite-ok", worst)' "$work/planes" "$work/one"
# The raw is never replaced.
[ -s "$t/c.dng" ]
# A photo whose name leaves its sidecar's temporary name past 255 bytes (a stem of 244 bytes):
# the file road answers what it wrote, with code 0, and leaves the one layered document and the
# sidecar, no temporary file and no second copy.
long="$work/long" && mkdir -p "$long"
stem=$(/usr/bin/python3 -c 'print("n" * 244)')
convert -size 64x48 xc:gray "$long/$stem.jpg"
"$HMDOC" edit-session "$long/$stem.jpg" --save file >"$work/long.out" || { echo "long name: the save failed: $(cat "$work/long.out")"; exit 1; }
grep -q "\"saved\":\"$long/$stem.qvphoto\"" "$work/long.out" || { echo "long name: $(cat "$work/long.out")"; exit 1; }
[ "$(ls -A "$long" | sort | tr '\n' ' ')" = "$stem.jpg $stem.qvphoto $stem.xmp " ] ||
  { echo "long name: the folder holds $(ls -A "$long" | awk '{ print length($0) " " substr($0, 240) }')"; exit 1; }
echo long-name-ok
