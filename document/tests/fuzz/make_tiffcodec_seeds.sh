#!/bin/sh
# Writes seed inputs for fuzz_tiffcodec into the folder given (default ./tiffcodec-seeds): small
# TIFF files in the layouts the reader takes (strips, tiles, separate planes, LZW, ZIP, JPEG,
# CMYK, 16-bit, gray of 1 and 4 bits, with alpha) and the x/image test files, each after one
# options byte; and damaged shapes: 10^9 x 1 pixels over 4 KB, a single LZW strip of no bytes,
# a palette without its colour map.
set -eu
out=$(realpath -m "${1:-tiffcodec-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
convert -size 24x16 plasma:fractal -seed 1 -depth 8 "$work/b.tif"
n=0
for switches in "-c lzw" "-c zip" "-c jpeg" "-t -w 16 -l 16" "-p separate" "-r 1"; do
  tiffcp $switches "$work/b.tif" "$work/s$n.tif"
  seed "tiffcp-$n" $((n * 5)) "$work/s$n.tif"
  n=$((n + 1))
done
convert "$work/b.tif" -colorspace cmyk "$work/cmyk.tif" && seed cmyk 0 "$work/cmyk.tif"
convert "$work/b.tif" -depth 16 "$work/d16.tif" && seed deep 1 "$work/d16.tif"
convert "$work/b.tif" -alpha set "$work/rgba.tif" && seed rgba 4 "$work/rgba.tif"
for bits in 1 4; do
  convert "$work/b.tif" -colorspace gray -depth $bits -define tiff:photometric=min-is-black "$work/g$bits.tif"
  seed "gray$bits" 2 "$work/g$bits.tif"
done
ximage=/usr/share/gocode/src/golang.org/x/image/testdata
for f in video-001.tiff video-001-tile-64x64.tiff no_rps.tiff bw-packbits.tiff; do
  [ -f "$ximage/$f" ] && seed "$f" 0 "$ximage/$f"
done
/usr/bin/python3 - "$work" <<'PY'
import struct, sys
def tiff(width, height, compression, photometric, count, data):
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, compression), (262, 3, photometric),
               (273, 4, 8), (277, 3, 1), (278, 4, height), (279, 4, count)]
    out = b"II*\0" + struct.pack("<I", 8 + len(data)) + data + struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        out += struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
    return out + struct.pack("<I", 0)
shapes = {"wide": tiff(10**9, 1, 1, 1, 4096, bytes(4096)), "empty-strip": tiff(256, 256, 5, 1, 0, bytes(64)),
          "palette-no-map": tiff(16, 16, 1, 3, 256, bytes(256))}
for name, data in shapes.items():
    open(sys.argv[1] + "/" + name + ".tif", "wb").write(data)
PY
for shape in wide empty-strip palette-no-map; do
  seed "$shape" 0 "$work/$shape.tif"
done
exit 0
