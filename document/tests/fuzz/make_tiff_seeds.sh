#!/bin/sh
# Writes seed inputs for fuzz_tiff into the folder given (default ./tiff-seeds): the EXIF
# blocks (TIFF structures) of the goexif sample and corrupt JPEGs when that package is
# installed, small TIFF-based files of the shared test data, and a few made structures.
set -eu
out=$(realpath -m "${1:-tiff-seeds}")
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 - "$out" "$here" <<'PY'
import glob, os, struct, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(here, "..", "tiff"))
from exif_block import find_testdata, tiff_block

goexif = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
files = sorted(glob.glob(goexif + "/*.jpg") + glob.glob(goexif + "/samples/*.jpg") + glob.glob(goexif + "/corrupt/*.jpg"))
images = os.path.join(find_testdata(), "exiftool-images")
for name in ("ExifTool.tif", "GeoTiff.tif", "DNG.dng", "CanonRaw.cr2", "Nikon.nef", "Canon.jpg", "GPS.jpg", "Panasonic.rw2"):
    if os.path.exists(os.path.join(images, name)):
        files.append(os.path.join(images, name))
for path in files:
    block = tiff_block(open(path, "rb").read())
    if block and len(block) <= 256 * 1024:
        open(os.path.join(out, os.path.basename(path) + ".tiff"), "wb").write(block)

# A little-endian structure with an EXIF pointer that loops back to the first directory.
def ifd(entries, nxt):
    return struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", *e) for e in entries) + struct.pack("<I", nxt)
open(os.path.join(out, "loop.tiff"), "wb").write(b"II*\0" + struct.pack("<I", 8) + ifd([(274, 3, 1, 6), (34665, 4, 1, 8)], 8))
open(os.path.join(out, "big-endian.tiff"), "wb").write(
    b"MM\0*" + struct.pack(">I", 8) + struct.pack(">H", 1) + struct.pack(">HHI", 271, 2, 3) + b"ab\0\0" + struct.pack(">I", 0))
# A SubIFD list of 2000 pointers, every one back to the first directory.
open(os.path.join(out, "subifd-repeats.tiff"), "wb").write(
    b"II*\0" + struct.pack("<I", 8) + ifd([(330, 4, 2000, 26)], 0) + struct.pack("<I", 8) * 2000)
PY
