#!/bin/sh
# Writes seed inputs for fuzz_exifdate into the folder given (default ./exifdate-seeds): two
# bytes of zone (minutes, big-endian), then a date or offset text.
set -eu
out=$(realpath -m "${1:-exifdate-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
texts = ["2021:03:04 05:06:07.89", "2021/03/04 05:06:07", "2021:03:04", "0000:00:00 00:00:00",
         " 2021:12:31 24:00:00 ", "+05:30", "-05:30", "+25:00", "2216:11:15 11:46:51"]
for i, t in enumerate(texts):
    open(f"{out}/date-{i}", "wb").write(struct.pack(">h", 330 if i % 2 else -60) + t.encode())
PY
