#!/bin/sh
# Under an X server: a folder of a 16000 x 12000 PNG (blocks of colour: a file of a few MB, an image
# of 768 MB in RGBA) beside two small JPEGs opens in the browse module, and the PNG's cell gets its
# preview while the program's resident set grows by far less than the image: the preview is fitted
# from the rows as they are decoded. (It grew by more than 1.3 GB when the render decoded the
# whole image and copied it before fitting.) The screen is kept as
# <build>/screenshots/browse_large_png.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
/usr/bin/python3 - "$P0/large.png" <<'PY' || fail "no large PNG"
import struct, sys, zlib
width, height = 16000, 12000
packer = zlib.compressobj(1)
parts = []
for y in range(height):
    row = bytearray()
    for x in range(0, width, 500):
        row += bytes(((x // 7 + y // 50) % 256, (x // 3) % 256, (y // 40) % 256)) * 500
    parts.append(packer.compress(b"\0" + bytes(row)))
parts.append(packer.flush())
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b""))
PY
for name in a b; do
  /usr/bin/convert -size 640x480 "xc:rgb(200,40,90)" "$P0/$name.jpg" || fail "no convert"
done
# The grid's order by name puts large.png third: in the first screen.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-170}
grep -q "browse: cell [0-9]* .* $P0/large.png\$" "$T/trace" || fail "no cell of large.png"
cells=$(sed -n 's/.* ms, \([0-9]*\) cells, longest main-thread gap.*/\1/p' "$T/trace")
grep -q "browse: thumbnails $cells\$" "$T/trace" || fail "not every cell of the first screen has its picture"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$P/status")
rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$P/status")
echo "peak resident set ${peak} kB, ${rss} kB now"
# The whole image alone is 768 MB, and decoding it whole took 1.3 GB more. A plain build's program
# stays near 160 MB; a sanitizer build's near 650 MB, and more on a loaded machine (742 MB seen),
# as its allocator's quarantine grows with the work the load lets pile up.
bound=400
grep -q __asan_init "$VINTREL" 2>/dev/null && bound=1200
[ "$peak" -lt $((bound * 1024)) ] || fail "the program's peak resident set reached ${peak} kB (bound ${bound} MB)"
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
screenshot browse_large_png >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
