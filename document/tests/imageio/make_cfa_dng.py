#!/usr/bin/python3
# Writes the small CFA DNG of the system-decoder tests: a 64 x 48 RGGB mosaic (16-bit) in a
# sub-directory, a 32 x 24 RGB preview in IFD0, orientation 6 and a few shooting values.
# Usage: make_cfa_dng.py OUT.dng
import sys

import numpy as np
import tifffile

W, H = 64, 48
y, x = np.mgrid[0:H, 0:W]
mosaic = np.zeros((H, W), np.uint16)
# Red rises left to right, blue top to bottom, green stays in the middle.
mosaic[0::2, 0::2] = (x[0::2, 0::2] * 900 + 2000)[:, :]
mosaic[0::2, 1::2] = 20000
mosaic[1::2, 0::2] = 20000
mosaic[1::2, 1::2] = (y[1::2, 1::2] * 1200 + 2000)[:, :]

preview = np.zeros((H // 2, W // 2, 3), np.uint8)
preview[..., 0] = 200
preview[..., 1] = 100
preview[..., 2] = 50

def rational(v, d=10000):
    return (int(round(v * d)), d)

ifd0_tags = [
    (271, 's', 0, 'Zelktest', True),
    (272, 's', 0, 'CFA One', True),
    (274, 'H', 1, 6, True),
    (306, 's', 0, '2024:05:17 13:45:09', True),
    (33434, '2I', 1, (1, 250), True),
    (33437, '2I', 1, (28, 10), True),
    (34855, 'H', 1, 400, True),
    (36867, 's', 0, '2024:05:17 13:45:09', True),
    (37386, '2I', 1, (35, 1), True),
    (50706, 'B', 4, (1, 4, 0, 0), True),
    (50707, 'B', 4, (1, 1, 0, 0), True),
    (50708, 's', 0, 'Zelktest CFA One', True),
    (50721, '2i', 9, (10000, 10000, 0, 10000, 0, 10000, 0, 10000, 10000, 10000, 0, 10000,
                      0, 10000, 0, 10000, 10000, 10000), True),
    (50778, 'H', 1, 21, True),
]
cfa_tags = [
    (33421, 'H', 2, (2, 2), True),
    (33422, 'B', 4, (0, 1, 1, 2), True),
    (50717, 'I', 1, 65535, True),
]

with tifffile.TiffWriter(sys.argv[1]) as tif:
    tif.write(preview, photometric='rgb', subfiletype=1, subifds=1, extratags=ifd0_tags)
    tif.write(mosaic, photometric=32803, subfiletype=0, extratags=cfa_tags)
