#!/bin/sh
# Writes seed inputs for fuzz_png into the folder given (default ./png-seeds): small PNG files
# (gray, gray with alpha, RGB, RGBA, 16-bit, palettes with transparency, 1/2/4-bit, interlaced),
# and damaged shapes (image data cut to 100 bytes, a 30000 x 30000 header over a few bytes of
# rows), each after one options byte.
set -eu
out=$(realpath -m "${1:-png-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
convert -size 24x16 plasma:fractal -seed 1 "$work/b.png"
n=0
for args in "PNG24:" "-depth 16 PNG48:" "-alpha set PNG32:" "-colors 16 PNG8:" "-colorspace gray PNG8:" \
            "-interlace PNG PNG24:" "-colorspace gray -depth 1 -define png:bit-depth=1 -define png:color-type=0 PNG:" \
            "-colors 4 -define png:bit-depth=2 -define png:color-type=3 PNG:"; do
  format=${args##* }
  options=${args% *}
  [ "$options" = "$args" ] && options=""
  # shellcheck disable=SC2086
  convert "$work/b.png" $options "$format$work/s$n.png"
  seed "png-$n" $((n % 4)) "$work/s$n.png"
  n=$((n + 1))
done
/usr/bin/python3 - "$work" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, colour, rows):
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)) +
            chunk(b"IDAT", rows) + chunk(b"IEND", b""))
rows = b"".join(b"\0" + bytes((x * 7 + y) & 255 for x in range(48 * 3)) for y in range(32))
open(sys.argv[1] + "/cut.png", "wb").write(png(48, 32, 2, zlib.compress(rows)[:100]))
open(sys.argv[1] + "/claims.png", "wb").write(png(30000, 30000, 0, zlib.compress(b"\0" * 30001)))
PY
seed png-cut-idat 0 "$work/cut.png"
seed png-claims-30000 1 "$work/claims.png"
exit 0
