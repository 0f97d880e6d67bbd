#!/bin/sh
# Writes seed inputs for fuzz_psdtaggedblocks into the folder given (default
# ./psdtaggedblocks-seeds): the extra data of layer records and runs of blocks made here
# (a version byte first: odd for PSB).
set -eu
out=$(realpath -m "${1:-psdtaggedblocks-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import os, struct, sys
out = sys.argv[1]
def w(name, b): open(os.path.join(out, name), "wb").write(b)
def block(key, data, long=False):
    length = struct.pack(">Q", len(data)) if long else struct.pack(">I", len(data))
    pad = b"\0" * ((4 - len(data) % 4) % 4)
    return b"8BIM" + key + length + data + pad
luni = struct.pack(">I", 3) + "abc".encode("utf-16-be") + b"\0\0"
w("psd-run", b"\0" + block(b"luni", luni) + block(b"lsct", struct.pack(">I", 1)) + block(b"lyid", struct.pack(">I", 7)))
w("psb-run", b"\1" + block(b"Lr16", b"\0" * 8, True) + block(b"ooSo", b"\0" * 4))
w("padded-to-two", b"\0" + b"8BIMabcd" + struct.pack(">I", 6) + b"123456" + block(b"efgh", b"xy"))
record = struct.pack(">4ih", 0, 0, 2, 2, 1) + struct.pack(">hI", 0, 6) + b"8BIMnorm" + bytes([255, 0, 8, 0])
extra = struct.pack(">I", 0) + struct.pack(">I", 0) + b"\x01L\0\0" + block(b"luni", luni)
w("record", b"\0" + record + struct.pack(">I", len(extra)) + extra)
PY
