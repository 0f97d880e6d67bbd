#!/usr/bin/python3
"""Writes a small NEF the raw decoder develops: the generated raw fixtures' Nikon file (thumbnail,
JPEG preview, EXIF and maker note) whose raw directory holds a real 64 x 48 RGGB mosaic, 16-bit
and uncompressed, instead of a size alone. Usage: make_nef.py OUT.nef"""
import os
import struct
import sys


def fixtures_folder():
    """The repository's tests/fixtures: the first folder above this script that holds it."""
    here = os.path.dirname(os.path.abspath(__file__))
    while not os.path.isfile(os.path.join(here, "tests", "fixtures", "rawgen.py")):
        up = os.path.dirname(here)
        if up == here:
            sys.exit("make_nef.py: no tests/fixtures/rawgen.py above " + os.path.dirname(os.path.abspath(__file__)))
        here = up
    return os.path.join(here, "tests", "fixtures")


sys.path.insert(0, fixtures_folder())
import rawgen  # noqa: E402


def decodable_nef():
    t = rawgen.Tiff(big_endian=True)
    ifd0 = t.add_dir()
    sub0, sub1 = t.add_dir(chained=False), t.add_dir(chained=False)
    thumb = (160, 120)
    t.ascii(ifd0, 271, "NIKON CORPORATION")
    t.ascii(ifd0, 272, "NIKON D700")
    t.short(ifd0, 274, 1)
    t.long(ifd0, 254, 1)
    t.long(ifd0, 256, thumb[0])
    t.long(ifd0, 257, thumb[1])
    t.short(ifd0, 259, 1)
    t.short(ifd0, 262, 2)
    t.short(ifd0, 277, 3)
    t.blob_pointer(ifd0, 273, t.add_blob(bytes(thumb[0] * thumb[1] * 3)))
    t.long(ifd0, 279, thumb[0] * thumb[1] * 3)
    t.dir_pointer(ifd0, rawgen.SUBIFDS, sub0, sub1)
    data = rawgen.jpeg(640, 424)
    t.long(sub0, 254, 1)
    t.short(sub0, 259, 6)
    t.blob_pointer(sub0, 513, t.add_blob(data))
    t.long(sub0, 514, len(data))
    w, h = 64, 48
    mosaic = bytearray()
    for y in range(h):
        for x in range(w):
            if y % 2 == 0 and x % 2 == 0:
                v = 400 + 40 * x
            elif y % 2 == 1 and x % 2 == 1:
                v = 400 + 60 * y
            else:
                v = 2000
            mosaic += struct.pack(">H", v)
    t.long(sub1, 254, 0)
    t.long(sub1, 256, w)
    t.long(sub1, 257, h)
    t.short(sub1, 258, 16)
    t.short(sub1, 259, 1)
    t.short(sub1, 262, 32803)
    t.short(sub1, 277, 1)
    t.long(sub1, 278, h)
    t.short(sub1, 33421, 2, 2)
    t.undefined(sub1, 33422, bytes([0, 1, 1, 2]), rawgen.BYTE)
    t.blob_pointer(sub1, 273, t.add_blob(bytes(mosaic)))
    t.long(sub1, 279, len(mosaic))
    exif = rawgen.exif_dir(t, iso=800, exposure=(1, 60))
    t.dir_pointer(ifd0, rawgen.EXIF_IFD, exif)
    note, _ = rawgen.nikon_maker_note(rawgen.jpeg(320, 212), lens="0201")
    t.undefined(exif, rawgen.MAKER_NOTE, note)
    return t


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_nef.py OUT.nef\n")
        return 2
    rawgen.write(argv[1], rawgen.file_bytes(decodable_nef()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
