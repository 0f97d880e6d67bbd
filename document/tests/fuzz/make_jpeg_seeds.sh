#!/bin/sh
# Writes seed inputs for fuzz_jpeg into the folder given (default ./jpeg-seeds): small JPEG
# files (baseline, progressive, gray, restart markers, CMYK) and the shared test data's JPEG
# files with metadata, and damaged or hostile shapes (cut after the scan header or in the coded
# data, without the end marker, a 65500 x 65500 frame in under 1 KB, a progressive file with its
# last scan repeated past the decoder's scan bound), each after one options byte.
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
/usr/bin/python3 - "$work/s0.jpg" "$work/s1.jpg" "$work" <<'PY'
import sys
base, progressive, work = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
def markers(b, code):
    return [i for i in range(2, len(b) - 1) if b[i] == 0xFF and b[i + 1] == code]
def end(b, at):
    return at + 2 + (b[at + 2] << 8 | b[at + 3])
scan = markers(base, 0xDA)[0]
claims = bytearray(base[:end(base, scan) + 300])
frame = markers(base, 0xC0)[0]
claims[frame + 5:frame + 9] = bytes([0xFF, 0xDC, 0xFF, 0xDC])
last = markers(progressive, 0xDA)[-1]
shapes = {
    "cut-after-scan-header": base[:end(base, scan)],
    "cut-in-data": base[:len(base) // 2],
    "no-end-marker": base[:-2],
    "claims-65500": bytes(claims),
    "scans-repeated": progressive[:-2] + progressive[last:-2] * 600 + b"\xff\xd9",
}
for name, data in shapes.items():
    open(work + "/" + name + ".jpg", "wb").write(data)
PY
for shape in cut-after-scan-header cut-in-data no-end-marker claims-65500 scans-repeated; do
  seed "$shape" 0 "$work/$shape.jpg"
done
convert "$work/p.ppm" -colorspace CMYK "$work/cmyk.jpg" && seed cmyk 1 "$work/cmyk.jpg"
data=${ZELK_TESTDATA_DIR:-$(dirname "$0")/../../../tests/data}/exiftool-images
for f in ExtendedXMP.jpg XMP.jpg IPTC.jpg ExifTool.jpg; do
  [ -f "$data/$f" ] && seed "$f" 0 "$data/$f"
done
exit 0
