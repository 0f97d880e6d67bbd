#!/bin/sh
# Writes seed inputs for fuzz_packbits into the folder given (default ./packbits-seeds):
# two bytes of destination size, then PackBits packets or a zlib stream.
set -eu
out=$(realpath -m "${1:-packbits-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def w(name, size, body):
    open(f"{out}/{name}", "wb").write(struct.pack(">H", size) + body)
w("literal", 3, b"\x02ABC")
w("runs", 300, b"\x81x\x81x\xd5x")
w("skip-and-run", 3, b"\x80\xfe\x07")
w("overflow", 2, b"\x02ABC")
w("mixed", 16, b"\x00A\xfeB\x03wxyz\xfdQ")
w("zlib-zeros", 4000, zlib.compress(bytes(4000), 1))
w("zlib-text", 64, zlib.compress(b"channel data " * 4, 1))
PY
