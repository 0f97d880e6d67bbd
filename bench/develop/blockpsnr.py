#!/usr/bin/python3
"""blockpsnr.py BLOCKS.npy OUTPUT [srgb|bt709]: the PSNR in dB of a render in sRGB primaries (TIFF
of 8 or 16 bits, JPEG; encoded with sRGB's curve, or with BT.709's as dcraw_emu writes by default)
against a scene's 8 x 8 block means in linear sRGB (make-sample-photo.py --scene-blocks): the
render decoded to linear light, averaged over the area of each scene block (a smaller render,
a preview, box-resampled to the blocks' grid), scaled by the one gain that fits it best to the
scene where neither clips (a tool's automatic brightening is no error of colour or detail), both
encoded as sRGB, compared in 8-bit levels."""
import sys

import numpy as np
import tifffile
from PIL import Image


def linear(encoded, curve):
    if curve == "bt709":
        return np.where(encoded < 0.081, encoded / 4.5, ((encoded + 0.099) / 1.099) ** (1 / 0.45))
    return np.where(encoded <= 0.04045, encoded / 12.92, ((encoded + 0.055) / 1.055) ** 2.4)


def encode(lin):
    lin = np.clip(lin, 0.0, 1.0)
    return np.where(lin <= 0.0031308, 12.92 * lin, 1.055 * lin ** (1 / 2.4) - 0.055)


blocks = np.load(sys.argv[1])
path = sys.argv[2]
if path.lower().endswith((".tif", ".tiff")):
    with tifffile.TiffFile(path) as tif:
        pixels = tif.pages[0].asarray()
else:
    pixels = np.asarray(Image.open(path).convert("RGB"))
top = 65535.0 if pixels.dtype == np.uint16 else 255.0
lin = linear(pixels[..., :3].astype(np.float64) / top, sys.argv[3] if len(sys.argv) > 3 else "srgb")
rows, cols = blocks.shape[:2]
h, w = lin.shape[:2]
# The render's area that the scene's blocks cover (the scene's grid drops a partial block).
scale = min(h / (rows * 8.0), w / (cols * 8.0)) * 8.0
ch, cw = int(round(rows * scale)), int(round(cols * scale))
lin = lin[:ch, :cw]
means = np.stack([np.asarray(Image.fromarray(lin[..., c].astype(np.float32), "F").resize((cols, rows), Image.BOX))
                  for c in range(3)], axis=2)
unclipped = (blocks.max(axis=2) < 0.9) & (means.max(axis=2) < 0.9)
gain = float(np.sum(means[unclipped] * blocks[unclipped]) / np.sum(means[unclipped] ** 2))
diff = (encode(means * gain) - encode(blocks)) * 255.0
mse = float(np.mean(diff ** 2))
print("%.1f" % (10 * np.log10(255.0 ** 2 / mse)) if mse > 0 else "inf")
