#!/bin/sh
# Writes seed inputs for fuzz_smartrsrc into the folder given (default ./smartrsrc-seeds):
# legacy smart resources of versions 1 to 3 (big-endian counts, counted UTF-16 strings), with
# empty, JPEG and undecodable thumbnails.
set -eu
out=$(realpath -m "${1:-smartrsrc-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def s(text):
    u = text.encode("utf-16-be")
    return struct.pack(">I", len(u) // 2) + u
def item(pid, pos, visible):
    return s(pid) + struct.pack(">ii", pos, visible)
def layer(name, pos, thumb, items):
    return s(name) + struct.pack(">ii", pos, len(thumb)) + thumb + struct.pack(">i", len(items)) + b"".join(items)
def res(version, layers):
    return struct.pack(">ii", version, len(layers)) + b"".join(layers)
def w(name, b):
    open(f"{out}/{name}", "wb").write(b)
# A small JPEG made with Pillow.
import io
from PIL import Image
buf = io.BytesIO()
Image.new("RGB", (4, 2), (200, 100, 50)).save(buf, "JPEG")
jpeg = buf.getvalue()
w("empty", res(3, []))
w("version2", res(2, [layer("Layer 1", 4, b"", [item("com.example.blur", 0, 5), item("com.example.grain", 1, 0)])]))
w("version1-jpeg", res(1, [layer("a", 0, jpeg, [item("p", 0, 1)])]))
w("undecodable", res(3, [layer("a", 0, b"junk", []), layer("b", 1, b"", [])]))
w("big-count", res(3, [])[:4] + struct.pack(">i", 0x7fffffff))
PY
