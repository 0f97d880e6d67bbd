#!/usr/bin/python3
"""hdr_brackets_make.py FOLDER: three JPEG brackets of one scene, -2, 0 and +2 EV (bm2.jpg, b0.jpg,
bp2.jpg), with EXIF shutter, aperture, ISO and camera. The scene is a textured wall with a bright
window 2.5 times the 0 EV bracket's white (clipped there, its stripes kept by the -2 EV one)."""

import os
import sys

import numpy as np
from PIL import Image, TiffImagePlugin

W, H = 480, 320
WINDOW = (slice(50, 175), slice(275, 425))  # rows, columns


def scene():
    y, x = np.mgrid[0:H, 0:W].astype(float)
    wall = 0.12 * (1 + 0.5 * np.sin(x / 7) * np.cos(y / 5))
    wall[WINDOW] = 2.5 * (0.75 + 0.25 * np.sign(np.sin(x[WINDOW] / 6)))
    return wall


def encode(linear):
    v = np.clip(linear, 0, 1)
    return np.where(v <= 0.0031308, v * 12.92, 1.055 * np.power(v, 1 / 2.4) - 0.055)


def main():
    folder = sys.argv[1]
    for name, stops, seconds in [("bm2.jpg", -2, (1, 1000)), ("b0.jpg", 0, (1, 250)), ("bp2.jpg", 2, (4, 250))]:
        grey = (encode(scene() * 2.0 ** stops) * 255).round().astype(np.uint8)
        image = Image.fromarray(np.dstack([grey, (grey * 0.92).astype(np.uint8), (grey * 0.8).astype(np.uint8)]), "RGB")
        exif = Image.Exif()
        exif[0x010F] = "Maker"
        exif[0x0110] = "Model One"
        exif[0x8769] = {0x829A: TiffImagePlugin.IFDRational(*seconds), 0x829D: TiffImagePlugin.IFDRational(8, 1),
                        0x8827: 100, 0x920A: TiffImagePlugin.IFDRational(35, 1)}
        image.save(os.path.join(folder, name), "JPEG", quality=98, subsampling=0, exif=exif)


if __name__ == "__main__":
    main()
