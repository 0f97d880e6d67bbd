#!/usr/bin/env bash
# A tour of the core's internals through the tools (qvtool, qvcatalog, qvpreview, qvbrowserkit):
# logging, hashing, port files and property lists, the local message protocol, paged images,
# resampling, zip archives, colour, metadata, raw previews and the thumbnail grid. What it makes
# stays in a folder named at the end. The product's own tour is scripts/demo.sh.
# Usage: demo-core.sh BUILD-FOLDER [OUTPUT-FOLDER]   (the output folder defaults to BUILD-FOLDER/tour-core)
set -euo pipefail
build=$(cd "${1:?usage: demo-core.sh BUILD-FOLDER [OUTPUT-FOLDER]}" && pwd)
qv="$build/tools/qvtool/qvtool"
out=${2:-$build/tour-core}
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
export ZELK_HOME="$scratch/home"
mkdir -p "$ZELK_HOME"
serverpid=""
cleanup() {
  [ -n "$serverpid" ] && kill "$serverpid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# "name: W x H pixels, P6 (maxval M), N bytes" from a binary Netpbm file's header.
describe() {
  local header
  header=$(head -c 40 "$1" | tr '\n' ' ' | awk '{print $1, $2, $3, $4}')
  set -- "$1" $header
  printf '  %-12s %s x %s pixels, %s with maxval %s, %s bytes\n' "$(basename "$1")" "$3" "$4" "$2" "$5" \
    "$(stat -c %s "$1")"
}

echo "== log: one event line in the log format (the log writes to standard error)"
"$qv" log "Vintrel core is up" 2>&1

echo "== hashing this script ($(basename "$0"), $(stat -c %s "$0") bytes)"
echo "  MD5:    $("$qv" md5 "$0")"
echo "  CRC-32: $("$qv" crc32 "$0")"

echo "== a port file, as XML and as a binary property list (the token hidden)"
"$qv" portfile write "Zelk Layers" 54321 --token >/dev/null
portfile=$(find "$ZELK_HOME" -name ServerData.plist | head -n 1)
"$qv" plist to-binary "$portfile" "$out/port.bplist"
"$qv" plist to-xml "$out/port.bplist" "$out/port.xml"
sed -i -e 's/<string>[0-9a-f]\{32\}<\/string>/<string>(token)<\/string>/' "$out/port.xml"
cat "$out/port.xml"
"$qv" portfile delete "Zelk Layers" >/dev/null

echo "== two processes over the local message protocol: the answer's status and body"
"$qv" serve "Zelk Layers" > >(sed -u 's/^/  server: /') &
serverpid=$!
for _ in $(seq 50); do
  "$qv" portfile read "Zelk Layers" >/dev/null 2>&1 && break
  sleep 0.1
done
"$qv" request "Zelk Layers" test cmd=ping
kill -TERM "$serverpid"
wait "$serverpid" || true
serverpid=""

echo "== a paged 16-bit RGBA image of 6000 x 4000 under a 64 MB tile budget"
"$qv" image-stress --width 6000 --height 4000 --depth 16 --planes 4 --budget-mb 64

echo "== resampling and rotating a 640 x 480 gradient"
/usr/bin/python3 - "$out/gradient.ppm" <<'PY'
import sys
w, h = 640, 480
data = bytearray()
for y in range(h):
    for x in range(w):
        data += bytes((x * 255 // (w - 1), y * 255 // (h - 1), (x ^ y) & 255))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + bytes(data))
PY
"$qv" resize "$out/gradient.ppm" "$out/resized.ppm" 160 120 --filter lanczos3
"$qv" warp "$out/gradient.ppm" "$out/rotated.ppm" --rotate 15 --filter cubic
echo "  (the source, a quarter-size Lanczos-3 resize, a 15-degree bicubic rotation)"
for f in gradient resized rotated; do describe "$out/$f.ppm"; done

echo "== a zip archive of the two property lists, and its entries' uncompressed sizes"
(cd "$out" && rm -f tour.zip && "$qv" zip create tour.zip port.xml port.bplist >/dev/null && "$qv" zip list tour.zip) |
  awk -F'\t' '{printf "  %-12s %s bytes\n", $2, $1}'
echo "  tour.zip: $(stat -c %s "$out/tour.zip") bytes"

echo "== colour: sRGB red (255 0 0) as 8-bit R G B in other profiles"
echo "  Adobe RGB (1998): $("$qv" colour 255 0 0 --from srgb --to 1998)"
echo "  ProPhoto RGB:     $("$qv" colour 255 0 0 --from srgb --to prop)"

echo "== a photo: the gradient as a JPEG, given a title, keywords, a rating and a quarter turn in place"
cjpeg -quality 90 -outfile "$out/photo.jpg" "$out/gradient.ppm"
"$qv" meta-write "$out/photo.jpg" Title="Harbour at dusk" Keywords="harbour,dusk,Zürich" Rating=4 Orientation=6
"$qv" meta --json "$out/photo.jpg" | /usr/bin/python3 -c '
import json, sys
fields = json.load(sys.stdin)["Global"]
for name in ("Title", "Keywords", "Rating", "Orientation"):
    print("  %-12s %s" % (name, json.dumps(fields.get(name), ensure_ascii=False)))'
"$qv" decode "$out/photo.jpg" "$out/photo.ppm"
echo "  decoded upright (the turn applied, so 480 x 640):"
describe "$out/photo.ppm"

camera="$(dirname "$0")/../tests/data/exiftool-images/Canon.jpg"
if [ -f "$camera" ]; then
  echo "== a camera's JPEG from the shared test images: what the metadata says of the shot"
  "$qv" meta --json "$camera" | /usr/bin/python3 -c '
import json, sys
fields = json.load(sys.stdin)["Global"]
for name in ("Make", "Model", "DateTimeOriginal", "ExposureTime", "FNumber", "ISOSpeedRatings"):
    print("  %-16s %s" % (name, fields.get(name)))'
fi

layered="$(dirname "$0")/../tests/data/psd/mask-vector-density.psd"
if [ -f "$layered" ]; then
  echo "== a layered file from the shared test images: its layers, and every plane as a picture"
  "$qv" layers "$layered" --json | /usr/bin/python3 -c '
import json, sys
doc = json.load(sys.stdin)
print("  %d x %d, %d-bit, %d layers" % (doc["width"], doc["height"], doc["depth"], len(doc["layers"])))
for layer in doc["layers"]:
    mask = "with a mask" if layer["mask"] else "no mask"
    print("  %-16s at %-16s opacity %3d, %s, %s" % (layer["name"], layer["bounds"], layer["opacity"], layer["blend"], mask))'
  mkdir -p "$out/layers"
  "$qv" layers "$layered" --dump "$out/layers" >/dev/null
  echo "  each layer's channels and the composite as PGM files: $(ls "$out/layers" | wc -l) in $out/layers"
fi

echo "== camera raw files (made by the test fixture generator): their embedded previews, read without decoding the sensor data"
mkdir -p "$out/raw"
/usr/bin/python3 "$(dirname "$0")/../tests/fixtures/rawgen.py" "$out/raw" >/dev/null
for raw in "$out/raw/canon.cr2" "$out/raw/nikon.nef" "$out/raw/sony.arw" "$out/raw/plain.dng"; do
  "$qv" previews "$raw" --json | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)
slots = ", ".join("%s %dx%d" % (k, v["width"], v["height"]) for k, v in d["slots"].items())
print("  %-10s %s %s, lens %s, ISO %s: %s" % (sys.argv[1], d["make"], d["model"], d["lensModel"], d["iso"], slots))' "${raw##*/}"
done
"$qv" previews "$out/raw/canon.cr2" --extract full "$out/raw/canon-full.jpg" >/dev/null
echo "  the Canon file's full-size preview, its bytes as stored: $out/raw/canon-full.jpg"

echo "== A folder of photos: catalogued, previews made by the preview service, shown as a thumbnail grid"
echo "   (the grid widgets on their own, through the kit's tool)"
photos="$out/photos"
mkdir -p "$photos"
# Twelve pictures made here (ImageMagick's plasma, fixed seeds), then the public sample files
# whose metadata names many cameras (their pixels are tiny and blank).
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
  convert -seed "$i" -size 900x600 plasma:fractal -blur 0x1 -quality 90 "$photos/2026 plasma $i.jpg"
done
for f in "$(dirname "$0")"/../tests/data/exiftool-images/*.jpg; do
  [ -f "$f" ] && cp "$f" "$photos/"
done
cp "$out/raw/canon.cr2" "$out/raw/nikon.nef" "$out/raw/sony.arw" "$photos/"
home="$out/home"
mkdir -p "$home"
ZELK_HOME="$home" "$build/tools/qvcatalog/qvcatalog" add "$photos" | /usr/bin/python3 -c '
import json, sys
d = json.loads(sys.stdin.readline())
print("  catalogued %d photos in %d ms" % (d["photos"], d["ms"]))'
ZELK_HOME="$home" "$build/tools/qvcatalog/qvcatalog" list "$photos" | /usr/bin/python3 -c '
import json, sys
import os
rows = [json.loads(line) for line in sys.stdin if line.strip()]
named = [r for r in rows if r.get("camera")]
for row in named[:8]:
    print("  %-24s %-28s %s" % (os.path.basename(row["path"]), row["camera"], row.get("capture") or ""))
print("  ... %d photos, %d with their camera" % (len(rows), len(named)))'
mkdir -p "$out/previews"
ZELK_HOME="$home" "$build/tools/qvpreview/qvpreview" render --size 320x320 --cache "$out/previews/cache" \
  "$photos"/* --out "$out/previews" >"$out/previews/render.jsonl" || true
echo "  previews of 320 x 320 at most: $(ls "$out/previews"/*.png 2>/dev/null | wc -l) in $out/previews"
ZELK_HOME="$home" "$(dirname "$0")/with-xvfb.sh" "$build/tools/qvbrowserkit/qvbrowserkit" show --folder "$photos" \
  --filmstrip --shot "$out/grid.png" >/dev/null 2>"$out/grid.log" && echo "  the grid and filmstrip as a picture: $out/grid.png"

echo "== what the tour made is kept in $out:"
ls -l "$out"
