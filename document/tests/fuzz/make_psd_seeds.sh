#!/bin/sh
# Writes seed inputs for fuzz_psd into the folder given (default ./psd-seeds): the smaller public
# PSD and PSB test files, layered files made by ImageMagick (RLE and ZIP, PSD and PSB, grey and
# CMYK) and, with QVTOOL set to a qvtool binary, the same files written again by our writer, and
# layered photo documents (.qvphoto) of the RGB ones, plain and as scaled-down proxies (whose
# layers are JPEG 2000 codestreams), and layers whose RLE rows unpack to more or fewer bytes
# than their row.
set -eu
out=$(realpath -m "${1:-psd-seeds}")
mkdir -p "$out"
data="${ZELK_TESTDATA_DIR:-$(dirname "$0")/../../../tests/data}"
find "$data/psd" -type f \( -name '*.psd' -o -name '*.psb' \) -size -200k | sort | head -60 | while read -r f; do
  cp "$f" "$out/test-$(echo "$f" | sed 's|.*/psd/||; s|/|-|g')"
done
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
def psd(rows):  # one 4 x 2 RGB layer whose channels carry the RLE rows given
    channel = struct.pack(">H", 1) + b"".join(struct.pack(">H", len(r)) for r in rows) + b"".join(rows)
    record = struct.pack(">iiiiH", 0, 0, 2, 4, 3) + b"".join(struct.pack(">hI", i, len(channel)) for i in range(3))
    record += b"8BIMnorm" + bytes([255, 0, 0, 0]) + struct.pack(">I", 12) + struct.pack(">II", 0, 0) + b"\x01L\0\0"
    info = struct.pack(">h", 1) + record + channel * 3
    info += b"\0" * (len(info) % 2)
    layers = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    head = b"8BPS" + struct.pack(">H", 1) + bytes(6) + struct.pack(">HIIHH", 3, 2, 4, 8, 3)
    return head + struct.pack(">I", 0) * 2 + struct.pack(">I", len(layers)) + layers + struct.pack(">H", 0) + bytes(24)
open(sys.argv[1] + "/rle-rows-overflow.psd", "wb").write(psd([b"\x81\x07", b"\x81\x08"]))
open(sys.argv[1] + "/rle-rows-short.psd", "wb").write(psd([b"\xff\x07", b"\xff\x08"]))
PY
if command -v convert >/dev/null 2>&1; then
  for spec in "rgb8.psd:-type TrueColorAlpha -depth 8 -compress RLE" "rgb16.psb:-type TrueColorAlpha -depth 16 -compress Zip" \
              "gray8.psd:-colorspace Gray -depth 8 -compress RLE" "cmyk8.psb:-colorspace CMYK -depth 8 -compress RLE"; do
    name=${spec%%:*}
    opts=${spec#*:}
    # shellcheck disable=SC2086
    convert -size 24x16 gradient:red-blue $opts \( -size 24x16 gradient:blue-red $opts \) \
      \( -size 10x6 gradient:green-yellow $opts \) "$out/im-$name" 2>/dev/null || true
  done
fi
if [ -n "${QVTOOL:-}" ]; then
  for f in "$out"/im-*; do
    [ -f "$f" ] && "$QVTOOL" convert "$f" "$out/ours-$(basename "$f")" >/dev/null 2>&1 || true
  done
  for f in "$out"/im-rgb*; do
    [ -f "$f" ] || continue
    name=$(basename "$f" | sed 's/\.[^.]*$//')
    "$QVTOOL" convert "$f" "$out/ours-$name.qvphoto" >/dev/null 2>&1 || true
    "$QVTOOL" convert "$f" "$out/ours-$name-proxy.qvphoto" --proxy --quality 90 >/dev/null 2>&1 || true
  done
fi
# Empty layers: 300 of them over a 2000 x 2000 canvas (no composite data), and a layer count past
# the bound whose records stop after the first.
/usr/bin/python3 - "$out" <<'PY'
import os, struct, sys
def psd(count, records, side):
    head = b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, side, side, 8, 3) + struct.pack(">II", 0, 0)
    record = struct.pack(">iiiiH", 0, 0, 0, 0, 3) + b"".join(struct.pack(">hI", c, 2) for c in range(3))
    record += b"8BIMnorm" + bytes([255, 0, 0, 0]) + struct.pack(">III", 12, 0, 0) + b"\0\0\0\0"
    info = struct.pack(">h", count) + record * records + b"\0\0" * 3 * records
    info += b"\0" * (len(info) & 1)
    section = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    return head + struct.pack(">I", len(section)) + section + struct.pack(">H", 0)
open(os.path.join(sys.argv[1], "empty-layers.psd"), "wb").write(psd(300, 300, 2000))
open(os.path.join(sys.argv[1], "layer-count-past-bound.psd"), "wb").write(psd(20000, 1, 64))
PY
