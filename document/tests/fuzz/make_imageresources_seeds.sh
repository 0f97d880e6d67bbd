#!/bin/sh
# Writes seed inputs for fuzz_imageresources into the folder given (default
# ./imageresources-seeds): the image-resource sections of the public PSD and PSB test files
# (the run of "8BIM" blocks after the section length), and a few small runs made here.
set -eu
out=$(realpath -m "${1:-imageresources-seeds}")
mkdir -p "$out"
data="${ZELK_TESTDATA_DIR:-$(dirname "$0")/../../../tests/data}"
/usr/bin/python3 - "$out" "$data/psd" <<'PY'
import glob, os, struct, sys
out, folder = sys.argv[1], sys.argv[2]
def w(name, b):
    open(os.path.join(out, name), "wb").write(b)
def block(rid, data, name=b""):
    n = bytes([len(name)]) + name
    if len(n) & 1: n += b"\0"
    return b"8BIM" + struct.pack(">H", rid) + n + struct.pack(">I", len(data)) + data + (b"\0" if len(data) & 1 else b"")
iptc = b"\x1c\x02\x00\x00\x02\x00\x04" + b"\x1c\x02\x5a\x00\x05Paris"
smart = struct.pack(">ii", 2, 1) + struct.pack(">I", 1) + "L".encode("utf-16-be") + struct.pack(">iii", 0, 0, 0)
xmp = b"<x:xmpmeta xmlns:x='adobe:ns:meta/'/>"
w("metadata", block(1060, xmp) + block(1028, iptc) + block(1061, bytes(16)) + block(26985, smart))
w("named", block(1028, iptc, b"ab") + block(7000, b"xyz", b"x"))
w("short-thumbnail", block(1036, struct.pack(">6I2H", 1, 2, 2, 8, 12, 500, 24, 1) + b"xx"))
w("cut", block(1060, xmp)[:-7])
seen = 0
for path in sorted(glob.glob(os.path.join(folder, "**", "*.ps[db]"), recursive=True)):
    b = open(path, "rb").read()
    if len(b) < 34 or b[:4] != b"8BPS":
        continue
    p = 30 + struct.unpack(">I", b[26:30])[0]
    if p + 4 > len(b):
        continue
    n = struct.unpack(">I", b[p:p + 4])[0]
    if 0 < n <= 200000 and p + 4 + n <= len(b):
        w("psd-" + os.path.basename(path), b[p + 4:p + 4 + n])
        seen += 1
    if seen >= 40:
        break
PY
