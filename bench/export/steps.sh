#!/usr/bin/env bash
# The export's pixel steps on 20 generated 24 MP JPEGs tagged with ProPhoto RGB (the profile the
# program writes into its home), one preset "long edge 2048, sRGB, logo watermark bottom right at
# 70 %, screen sharpening, JPEG quality 85" through `qvexport run`, on 8 and on 2 processors;
# the peers on the same files in the same run, one process per file: the libvips chain
# (`vips thumbnail --size 2048 --export-profile srgb`, `vips composite2 ... over`, `vips sharpen`,
# saved at Q=85) and ImageMagick (`convert -resize 2048x2048 -profile sRGB.icc logo -composite
# -unsharp 0x1+1+0.016 -quality 85`). The goal: ours at most 1.1 times the vips chain.
# Usage: bench/export/steps.sh BUILD [PHOTOS]   (a release tree with qvexport and qvtool; 20 photos
# unless told)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/steps.sh BUILD [PHOTOS]}" && pwd)
count=${2:-20}
qe="$build/tools/qvexport/qvexport" qv="$build/tools/qvtool/qvtool"
[ -x "$qe" ] && [ -x "$qv" ] || { echo "qvexport and qvtool must be built in $build" >&2; exit 1; }
bench_require "libvips-tools" vips
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
mkdir -p photos out peer
# A white disc on a transparent ground, kept among the user's watermark extras.
marks="$ZELK_HOME/.local/share/Zelk/Extras 2023/Watermarks/Bench"
mkdir -p "$marks"
convert -size 400x200 xc:none -fill white -draw "ellipse 200,100 190,90 0,360" "$marks/logo.png"
cat >steps.json <<JSON
{"name": "Web steps", "fileType": 2, "quality": 85, "dest": 1, "collisionAction": 2,
 "colorProfile": "sRGB IEC61966-2.1",
 "destFolder": {"version": 1, "path": "$PWD/out", "folder": true},
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 2048},
 "watermark": {"enabled": true, "entries": [{"type": 2, "file": "Bench/logo.png", "fileFactory": false,
   "size": 20, "inset": 5, "opacity": 70, "location": 8}]},
 "sharpening": {"enabled": true, "amount": 100, "radius": 1.0, "threshold": 4}}
JSON
"$qe" preset add --json steps.json >/dev/null
"$qv" colour 0 0 0 --from srgb --to srgb >/dev/null  # writes the standard profile files
profiles=$(find "$ZELK_HOME" -type d -name Profiles | head -n 1)
prophoto="$profiles/ProPhoto.icm"
[ -f "$prophoto" ] || { echo "no ProPhoto profile under $ZELK_HOME" >&2; exit 1; }
srgb=$(find "$profiles" /usr/share/color/icc -iname 'sRGB*.ic*' 2>/dev/null | head -n 1)
[ -n "$srgb" ] || { echo "no sRGB profile under $profiles" >&2; exit 1; }
bench_photograph
convert in.ppm -quality 92 photos/p01.jpg
rm -f in.ppm
exiftool -q -overwrite_original "-ICC_Profile<=$prophoto" photos/p01.jpg
for i in $(seq -w 2 "$count"); do cp photos/p01.jpg "photos/p$i.jpg"; done
# The logo as the peers composite it: 20 % of the 2048 edge at 70 %, inset by 5 %.
convert "$marks/logo.png" -resize 410x205 -channel A -evaluate multiply 0.7 +channel peer/logo.png
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
total() { sed 's/.*"ms":\([0-9.]*\).*/\1/'; }
for cpus in 8 2; do
  list=$([ "$cpus" = 8 ] && echo 2-9 || echo 2-3)
  # A first run catalogues the photos and the files (each new file gets its preview made).
  taskset -c "$list" "$qe" run --preset "Web steps" photos/*.jpg >/dev/null
  # The whole command, its start and the catalogue's opening included; its own figure beside.
  start=$(date +%s%N)
  last=$(taskset -c "$list" "$qe" run --preset "Web steps" photos/*.jpg | tail -n 1)
  ours=$(ms "$start")
  echo "$last" | grep -q "\"written\":$count[,}]" || { echo "qvexport run did not write $count files: $last" >&2; exit 1; }
  own=$(echo "$last" | total)
  start=$(date +%s%N)
  for f in photos/*.jpg; do
    b=$(basename "$f" .jpg)
    taskset -c "$list" vips thumbnail "$f" "peer/$b.v" 2048 --export-profile srgb
    w=$(vipsheader -f width "peer/$b.v"); h=$(vipsheader -f height "peer/$b.v")
    taskset -c "$list" vips composite2 "peer/$b.v" peer/logo.png "peer/$b.c.v" over \
      --x $((w - 410 - w * 5 / 100)) --y $((h - 205 - h * 5 / 100))
    taskset -c "$list" vips sharpen "peer/$b.c.v" "peer/v_$b.jpg[Q=85]"
    rm -f "peer/$b.v" "peer/$b.c.v"
  done
  vipsms=$(ms "$start")
  start=$(date +%s%N)
  for f in photos/*.jpg; do
    b=$(basename "$f" .jpg)
    taskset -c "$list" convert "$f" -resize 2048x2048 -profile "$srgb" peer/logo.png -gravity southeast \
      -geometry +102+68 -composite -unsharp 0x1+1+0.016 -quality 85 "peer/c_$b.jpg"
  done
  magick=$(ms "$start")
  echo "$cpus processors: qvexport run ${ours} ms (${own} ms by its own clock), vips chain ${vipsms} ms, convert ${magick} ms," \
    "ours / vips $(/usr/bin/python3 -c "print(f'{$ours / $vipsms:.2f}')")," \
    "ours / convert $(/usr/bin/python3 -c "print(f'{$ours / $magick:.2f}')")"
done
identify -format '%w %h\n' out/p01.jpg
# The conversion alone beside tificc on the same pixels: the first photo as an 8-bit TIFF that keeps
# its ProPhoto profile (vips copy), exported to an sRGB TIFF without other steps, and converted by
# tificc with the program's intent (relative colorimetric with black-point compensation).
vips copy photos/p01.jpg peer/p01.tif
mkdir -p conv
cat >conv.json <<JSON
{"name": "Profile only", "fileType": 3, "dest": 1, "collisionAction": 2, "colorProfile": "sRGB IEC61966-2.1",
 "destFolder": {"version": 1, "path": "$PWD/conv", "folder": true}}
JSON
"$qe" preset add --json conv.json >/dev/null
"$qe" run --preset "Profile only" peer/p01.tif >/dev/null
tificc -t1 -b -w8 -o"$srgb" peer/p01.tif peer/p01_tificc.tif >/dev/null 2>&1 || { echo "tificc failed" >&2; exit 1; }
convert conv/p01.tif -depth 8 rgb:ours.rgb
convert peer/p01_tificc.tif -depth 8 rgb:peer.rgb
/usr/bin/python3 - ours.rgb peer.rgb <<'PY'
import sys
import numpy as np
a = np.fromfile(sys.argv[1], np.uint8).astype(np.int16)
b = np.fromfile(sys.argv[2], np.uint8).astype(np.int16)
if a.size != b.size:
    sys.exit(f"the conversions differ in size: {a.size} and {b.size} samples")
d = np.abs(a - b)
print(f"ProPhoto to sRGB against tificc: mean {d.mean():.3f} LSB, max {d.max()} (goal: mean <= 1, max <= 2)")
PY
exiftool -s3 -ICC_Profile:ProfileDescription out/p01.jpg
