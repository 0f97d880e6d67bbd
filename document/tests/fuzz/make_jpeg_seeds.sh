#!/bin/sh
# Writes seed inputs for fuzz_jpeg into the folder given (default ./jpeg-seeds): small JPEG
# files (baseline, progressive, gray, restart markers, CMYK) and the shared test data's JPEG
# files with metadata, each after one options byte.
set -eu
out=$(realpath -m "${1:-jpeg-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/p.ppm" <<'PY'
import sys
w, h = 40, 24
rows = bytes((x * 6 % 256, y * 10 % 256, (x ^ y) * 8 % 256)[c] for y in range(h) for x in range(w) for c in range(3))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rows)
PY
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
n=0
for switches in "-quality 90" "-progressive" "-grayscale" "-restart 1 -sample 1x1" "-quality 20 -optimize"; do
  cjpeg $switches -outfile "$work/s$n.jpg" "$work/p.ppm"
  seed "cjpeg-$n" $((n * 7)) "$work/s$n.jpg"
  n=$((n + 1))
done
convert "$work/p.ppm" -colorspace CMYK "$work/cmyk.jpg" && seed cmyk 1 "$work/cmyk.jpg"
data=${ZELK_TESTDATA_DIR:-$(dirname "$0")/../../../../shared/testdata}/exiftool-images
for f in ExtendedXMP.jpg XMP.jpg IPTC.jpg ExifTool.jpg; do
  [ -f "$data/$f" ] && seed "$f" 0 "$data/$f"
done
exit 0
