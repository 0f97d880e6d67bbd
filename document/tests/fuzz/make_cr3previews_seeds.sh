#!/bin/sh
# Writes seed inputs for fuzz_cr3previews into the folder given (default ./cr3previews-seeds):
# the cr3 files rawgen.py writes and those of the exiftool suite, each after one options byte,
# and a 200-byte file whose moov box claims a 64-bit size of 2^63.
set -eu
out=$(realpath -m "${1:-cr3previews-seeds}")
sh "$(dirname "$0")/make_previews_seeds.sh" "$out" cr3
/usr/bin/python3 -c '
import struct, sys
head = struct.pack(">I", 24) + b"ftypcrx " + struct.pack(">I", 1) + b"crx isom"
body = head + struct.pack(">I", 1) + b"moov" + struct.pack(">Q", 1 << 63)
open(sys.argv[1], "wb").write(b"\0" + body + b"\0" * (200 - len(body)))
' "$out/huge-moov.cr3-all"
