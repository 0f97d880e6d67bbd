#!/bin/sh
# Enlargement benchmark: held-out photos (a generated 24 MP texture with edges and text, and the
# largest JPEG of the public test files) reduced by 4 with area averaging (vips shrink), then
# enlarged 4 times by qvresize's enlarger, by vips resize (Lanczos-3) and by ImageMagick (Lanczos),
# in the same run; PSNR and SSIM against the original, wall times, the enlarger's peak memory;
# the bicubic road at 1.5 times beside vips' cubic; and the whole export of a 6000 x 4000 photo at
# "Percentage 250" (qvexport run, from a fresh home) beside vips and ImageMagick making the same size.
# usage: bench/resize/run.sh BUILD   (release tree with tools built)
set -eu
B=$(cd "${1:?usage: run.sh BUILD}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
QR=$B/tools/qvresize/qvresize
QE=$B/tools/qvexport/qvexport
QC=$B/tools/qvcatalog/qvcatalog
QS=$B/tools/qvsettings/qvsettings
for tool in "$QR" "$QE" "$QC" "$QS"; do [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }; done
W=$(mktemp -d "${TMPDIR:-/tmp}/resize-bench.XXXXXX")
trap 'rm -rf "$W"' EXIT
export QT_QPA_PLATFORM=offscreen ZELK_HOME="$W/home" XDG_RUNTIME_DIR="$W/runtime"
mkdir -p "$ZELK_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# ms COMMAND...: runs it, prints its wall milliseconds ("failed" when it fails).
ms() {
  s=$(date +%s%N)
  if "$@" >/dev/null 2>&1; then
    e=$(date +%s%N)
    echo $(((e - s) / 1000000))
  else
    echo failed
  fi
}

/usr/bin/python3 "$HERE/heldout.py" "$W/heldout24.jpg" 6000 4000
set -- "$W/heldout24.jpg"
# The public test files' JPEGs are small; the largest (500 x 375) stands for them.
sample=/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg
[ -f "$sample" ] && set -- "$@" "$sample"
echo "| photo | size | ours PSNR / SSIM | vips PSNR / SSIM | ImageMagick PSNR / SSIM | ours ms | vips ms | ImageMagick ms |"
echo "|---|---|---|---|---|---|---|---|"
for photo in "$@"; do
  name=$(basename "$photo" .jpg)
  vips copy "$photo" "$W/$name-orig.png"
  size=$(vipsheader -f width "$W/$name-orig.png")x$(vipsheader -f height "$W/$name-orig.png")
  vips shrink "$W/$name-orig.png" "$W/$name-small.png" 4 4
  t_ours=$(ms "$QR" render --percent 400 --algorithm fractal "$W/$name-small.png" "$W/$name-ours.tif")
  t_vips=$(ms vips resize "$W/$name-small.png" "$W/$name-vips.tif" 4 --kernel lanczos3)
  t_im=$(ms /usr/bin/convert "$W/$name-small.png" -filter Lanczos -resize 400% "$W/$name-im.tif")
  q=$(/usr/bin/python3 "$HERE/quality.py" "$W/$name-orig.png" "$W/$name-ours.tif" "$W/$name-vips.tif" "$W/$name-im.tif")
  row=$(echo "$q" | awk '{ printf "%s / %s | ", $2, $3 }')
  echo "| $name | $size | $row$t_ours | $t_vips | $t_im |"
  rm -f "$W/$name-ours.tif" "$W/$name-vips.tif" "$W/$name-im.tif"
done

# Memory of the 24 MP to 96 MP enlargement against one 16-bit output image.
vips copy "$W/heldout24.jpg" "$W/h24.png"
rss=$( { /usr/bin/time -f "%M" "$QR" render --percent 200 --algorithm fractal "$W/h24.png" "$W/big.tif" >/dev/null; } 2>&1 | tail -n 1)
echo
echo "enlarger 24 MP -> 96 MP: peak resident $((rss / 1024)) MB; one 16-bit RGB output is $((12000 * 8000 * 6 / 1048576)) MB"
rm -f "$W/big.tif"

# The bicubic road at 1.5 times.
t_ours=$(ms "$QR" render --percent 150 --algorithm bicubic "$W/h24.png" "$W/b.tif")
t_vips=$(ms vips resize "$W/h24.png" "$W/bv.tif" 1.5 --kernel cubic)
echo "bicubic 1.5 x of 24 MP: ours $t_ours ms, vips resize --kernel cubic $t_vips ms"
rm -f "$W/b.tif" "$W/bv.tif"

# The whole export command: a catalogued 6000 x 4000 photo with "Percentage 250", a full-size JPEG preset.
mkdir -p "$W/pics" "$W/out"
cp "$W/heldout24.jpg" "$W/pics/photo.jpg"
"$QC" add "$W/pics" >/dev/null
"$QR" set "$W/pics/photo.jpg" --percent 250 >/dev/null
cat >"$W/full.json" <<JSON
{"name": "Full", "fileType": 2, "quality": 90, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$W/out", "folder": true}}
JSON
"$QE" preset add --json "$W/full.json" >/dev/null
rss=$( { /usr/bin/time -f "%M" "$QE" run --preset Full "$W/pics/photo.jpg" >"$W/run.json"; } 2>&1 | tail -n 1)
t_export=$(grep '"written"' "$W/run.json" | sed 's/.*"ms":\([0-9]*\).*/\1/')
made=$(vipsheader -f width "$W/out/photo.jpg")x$(vipsheader -f height "$W/out/photo.jpg")
t_vips=$(ms vips resize "$W/pics/photo.jpg" "$W/v.jpg[Q=90]" 2.5 --kernel lanczos3)
t_im=$(ms /usr/bin/convert "$W/pics/photo.jpg" -filter Lanczos -resize 250% -quality 90 "$W/i.jpg")
echo "export of 6000 x 4000 at Percentage 250 ($made): qvexport run $t_export ms (peak $((rss / 1024)) MB), vips resize $t_vips ms, ImageMagick $t_im ms"
