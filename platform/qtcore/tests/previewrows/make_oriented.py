#!/usr/bin/python3
# The orientation fixtures, into the folder given: for each EXIF orientation N of 1 to 8, a JPEG
# "oN.jpg" stored 120 x 180 (standing) in four coloured quarters (red top left, green top right,
# blue bottom left, yellow bottom right) and a raw "oN.dng" stored 120 x 180 whose red rises left
# to right and blue top to bottom, with an embedded preview of the same picture at 60 x 90; and
# "camera6.dng", a sensor stored 180 x 120 (lying) tagged 6 whose preview (60 x 90) the camera
# stored turned already. One interpreter makes them all (the raws through tests/fixtures/dnggen.py).
import os, runpy, sys

from PIL import Image

out = sys.argv[1]
dnggen = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../tests/fixtures/dnggen.py")


def dng(name, size, orientation, preview):
    sys.argv = [dnggen, "cfa", os.path.join(out, name), "--size", size, "--fill", "gradient", "--neutral", "1,1,1",
                "--orientation", str(orientation), "--preview", "developed:0", "--preview-size", preview]
    runpy.run_path(dnggen, run_name="__main__")


quarters = Image.new("RGB", (120, 180))
for (x, y), colour in {(0, 0): (220, 30, 30), (60, 0): (30, 200, 30), (0, 90): (30, 30, 220),
                       (60, 90): (230, 220, 30)}.items():
    quarters.paste(colour, (x, y, x + 60, y + 90))
for orientation in range(1, 9):
    exif = Image.Exif()
    exif[0x0112] = orientation
    quarters.save(os.path.join(out, "o%d.jpg" % orientation), quality=95, exif=exif.tobytes())
    dng("o%d.dng" % orientation, "120x180", orientation, "60x90")
dng("camera6.dng", "180x120", 6, "60x90")
