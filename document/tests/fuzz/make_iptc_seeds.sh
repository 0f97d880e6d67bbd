#!/bin/sh
# Writes seed inputs for fuzz_iptc into the folder given (default ./iptc-seeds): IPTC-IIM
# blocks with and without a character set, lists, dates, long and unmapped datasets.
set -eu
out=$(realpath -m "${1:-iptc-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def ds(record, number, data):
    return struct.pack(">BBBH", 0x1C, record, number, len(data)) + data
utf8 = ds(1, 90, b"\x1b%G")
blocks = [
    utf8 + ds(2, 5, "Tïtle".encode()) + ds(2, 90, "Zürich".encode()),
    ds(2, 0, b"\x00\x04") + ds(2, 20, b"Z\xfcrich") + ds(2, 15, b"SPO") + ds(2, 25, b"a") + ds(2, 25, b"b"),
    utf8 + ds(2, 55, b"20210304") + ds(2, 60, b"050607+0200") + ds(2, 120, b"c" * 2100),
    ds(1, 0, b"\x00\x04") + ds(2, 80, b"A") + ds(2, 80, b"B") + ds(2, 116, b"(c)") + ds(7, 10, b"\x00"),
    ds(2, 55, b"2021") + ds(2, 60, b"99"),
]
for i, b in enumerate(blocks):
    open(f"{out}/block-{i}", "wb").write(b)
PY
