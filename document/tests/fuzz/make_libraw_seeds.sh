#!/bin/sh
# Writes seed inputs for fuzz_libraw into the folder given (default ./libraw-seeds): the
# synthetic CFA DNG fixtures and the public suite's DNG, each after one options byte.
set -eu
out=$(realpath -m "${1:-libraw-seeds}")
mkdir -p "$out"
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
n=0
for file in "$root"/tests/fixtures/dng/*.dng "${ZELK_TESTDATA_DIR:-$root/tests/data}/exiftool-images/DNG.dng"; do
  [ -f "$file" ] || continue
  for options in 0 1 2; do
    printf "\\$(printf '%03o' "$options")" > "$out/seed$n"
    cat "$file" >> "$out/seed$n"
    n=$((n + 1))
  done
done
# Containers the check before LibRaw refuses: a CR3 whose moov box claims 2^63 bytes, and a TIFF
# whose SubIFD list names its first directory again.
/usr/bin/python3 -c '
import struct, sys
head = struct.pack(">I", 24) + b"ftypcrx " + struct.pack(">I", 1) + b"crx isom"
body = head + struct.pack(">I", 1) + b"moov" + struct.pack(">Q", 1 << 63)
open(sys.argv[1], "wb").write(b"\0" + body + b"\0" * (200 - len(body)))
tiff = b"II*\0" + struct.pack("<IHHHIII", 8, 1, 330, 4, 500, 26, 0) + struct.pack("<I", 8) * 500
open(sys.argv[2], "wb").write(b"\0" + tiff)
' "$out/huge-moov" "$out/subifd-repeats"
