#!/usr/bin/python3
# The previews' row-fit fixtures, into the folder given: photograph-like pictures with detail in
# every channel as PNG and TIFF of each kind the readers stream (and two they cannot), and two
# large ones (6000 x 4500, blocks of 32 x 32 pixels: small files) whose whole image and its copy
# would take about 190 MB.
import struct, subprocess, sys, zlib

import numpy as np
from PIL import Image

out = sys.argv[1]


def picture(width, height):
    y, x = np.mgrid[0:height, 0:width].astype(np.float32)
    r = 128 + 100 * np.sin(x / 97) * np.cos(y / 61)
    g = 128 + 90 * np.sin((x + y) / 131)
    b = 128 + 80 * np.cos(x / 43 - y / 89)
    rgb = np.stack([r, g, b], axis=2) + 20 * np.sin(x / 3)[..., None] * np.cos(y / 5)[..., None]
    return np.clip(rgb, 0, 255).astype(np.uint8)


detail = f"{out}/detail.png"
Image.fromarray(picture(1501, 1103)).save(detail)
for name, form in [("detail16.png", ["-depth", "16", "PNG48:"]), ("gray.png", ["-colorspace", "Gray", "PNG8:"]),
                   ("interlaced.png", ["-interlace", "PNG", "PNG24:"]), ("strips.tif", ["-compress", "lzw", ""]),
                   ("tiled16.tif", ["-depth", "16", "-define", "tiff:tile-geometry=256x128", "-compress", "zip", ""]),
                   ("turned.tif", ["-orient", "RightTop", "-compress", "lzw", ""])]:
    subprocess.run(["convert", detail] + form[:-1] + [form[-1] + f"{out}/{name}"], check=True)

# The large PNG written a row at a time (the whole picture is never held here either).
width, height = 6000, 4500
blocks = picture((width + 31) // 32, (height + 31) // 32)
packer = zlib.compressobj(1)
chunks = []
for y in range(height):
    row = np.repeat(blocks[y // 32], 32, axis=0)[:width]
    chunks.append(packer.compress(b"\0" + row.tobytes()))
chunks.append(packer.flush())
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(f"{out}/large.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", b"".join(chunks)) + chunk(b"IEND", b""))
# The large TIFF in Deflate strips, made of the same rows.
Image.open(f"{out}/large.png").save(f"{out}/large.tif", compression="tiff_adobe_deflate")
