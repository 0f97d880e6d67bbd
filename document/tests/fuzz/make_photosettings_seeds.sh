#!/bin/sh
# Writes seed inputs for fuzz_photosettings into the folder given (default
# ./photosettings-seeds): a byte-order byte (odd: big-endian) followed by a settings block
# (u16 1, u32 count + UTF-16 version, the 36-byte date record, s64 length, the data).
set -eu
out=$(realpath -m "${1:-photosettings-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def block(order, version, data, date=(2024, 3, 5, 9, 7, 3, 0, 60, 1)):
    e = ">" if order else "<"
    units = version.encode("utf-16-be" if order else "utf-16-le")
    b = struct.pack(e + "H", 1) + struct.pack(e + "I", len(units) // 2) + units
    b += struct.pack(e + "8i", 1, *date[:7]) + struct.pack(e + "hH", *date[7:])
    b += struct.pack(e + "q", len(data)) + data
    return bytes([1 if order else 0]) + b
def w(name, b):
    open(f"{out}/{name}", "wb").write(b)
w("big-endian", block(True, "1.4", b'{"exposure":0.5,"contrast":-10}'))
w("little-endian", block(False, "caf\u00e9 \U0001F600", b"\x00\x01\x02"))
w("empty", block(True, "", b""))
w("short-data", block(True, "v", b"abcdef")[:-2])
PY
