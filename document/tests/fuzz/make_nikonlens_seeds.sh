#!/bin/sh
# Writes seed inputs for fuzz_nikonlens into the folder given (default ./nikonlens-seeds): lens-data
# blocks of each version, led by the serial-key byte and the shutter count the target reads.
set -eu
out=$(realpath -m "${1:-nikonlens-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
for version, size in (("0100", 20), ("0101", 20), ("0201", 33), ("0204", 33), ("0402", 460), ("0800", 96)):
    block = bytearray(version.encode() + bytes(size - 4))
    block[13:20] = bytes([0xA1, 0x40, 0x2D, 0x53, 0x2C, 0x3C, 0xCB])
    open("%s/lens-%s" % (out, version), "wb").write(bytes([0x39, 0x39, 0x30, 0, 0]) + block)
PY
