#!/usr/bin/python3
"""Writes the program's sample photo: a camera raw of a scene drawn here, whose develop sliders all
have something to act on: a sky from deep blue to a pale horizon with soft clouds and a clipped
sun (exposure, highlights, white balance), a chart of 24 colour patches (saturation, vibrance,
hue), eleven grey steps from black to white and a dark ramp (contrast, shadows, blacks), and fine
detail: a zone plate, bars of rising frequency and small lettering (sharpening, noise reduction).

The file is a DNG-structured raw (TIFF directories, a 14-bit RGGB mosaic with its black and white
levels, colour matrix and as-shot neutral, and a rendered RGB preview in the first directory),
which the raw decoder unpacks whatever the file's name. The same arguments always write the same
bytes (fixed seeds). --scene-blocks writes the scene itself as 8 x 8 block means in linear sRGB
(0..1, a NumPy array of rows x columns x 3), what a benchmark compares renders against.
Usage: make-sample-photo.py OUT [--size WxH] [--scene-blocks BLOCKS.npy]"""

import argparse

import numpy as np
import tifffile
from PIL import Image, ImageDraw

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--size", default="1536x1024")
parser.add_argument("--scene-blocks")
args = parser.parse_args()
W, H = (int(v) for v in args.size.split("x"))
BLACK, WHITE = 512, 16383
# The camera's as-shot neutral: its green channel the most sensitive, as in most sensors.
NEUTRAL = np.array([0.52, 1.0, 0.71])
XYZ_FROM_SRGB = np.array([[0.412453, 0.357580, 0.180423], [0.212671, 0.715160, 0.072169],
                          [0.019334, 0.119193, 0.950227]])
D65 = XYZ_FROM_SRGB.sum(axis=1)


def smooth_noise(rng, h, w, scale):
    """Smooth noise in 0..1: a coarse random grid (one value per SCALE pixels) enlarged bicubically."""
    coarse = (rng.random((h // scale + 2, w // scale + 2)) * 255).astype(np.uint8)
    enlarged = Image.fromarray(coarse, "L").resize((w + 2 * scale, h + 2 * scale), Image.BICUBIC)
    return np.asarray(enlarged, float)[scale:scale + h, scale:scale + w] / 255.0


def scene():
    """The scene in linear sRGB (1.0 is the sensor's white; above it clips)."""
    rng = np.random.default_rng(2023)
    image = np.zeros((H, W, 3))
    horizon = int(H * 0.46)
    # The sky: deep blue at the top to a pale, warm horizon, with soft clouds and a sun.
    t = np.linspace(0, 1, horizon)[:, None, None]
    top, low = np.array([0.03, 0.09, 0.42]), np.array([0.62, 0.66, 0.72])
    sky = top * (1 - t) + low * t
    clouds = 0.6 * smooth_noise(rng, horizon, W, 96) + 0.4 * smooth_noise(rng, horizon, W, 24)
    cover = np.clip((clouds - 0.55) * 3.0, 0, 1)[..., None]
    sky = sky * (1 - cover) + np.array([0.80, 0.80, 0.82]) * cover
    image[:horizon] = np.broadcast_to(sky, (horizon, W, 3))
    y, x = np.mgrid[0:H, 0:W]
    sx, sy, radius = W * 0.82, H * 0.16, H * 0.05
    r = np.hypot(x - sx, y - sy)
    glow = np.exp(-((r / (radius * 3.0)) ** 2))[..., None] * np.array([0.9, 0.7, 0.4])
    image[:horizon] += glow[:horizon]
    image[r < radius] = np.array([1.6, 1.5, 1.3])
    # The ground: a dark olive field with a little texture.
    ground = np.array([0.06, 0.07, 0.035]) * (0.8 + 0.4 * smooth_noise(rng, H - horizon, W, 8))[..., None]
    image[horizon:] = ground
    # The colour chart: 6 x 4 patches of the colours of common things and of the primaries.
    colours = [
        (0.17, 0.09, 0.06), (0.54, 0.30, 0.22), (0.12, 0.19, 0.33), (0.10, 0.15, 0.06), (0.24, 0.22, 0.43),
        (0.13, 0.51, 0.41), (0.68, 0.20, 0.03), (0.07, 0.11, 0.39), (0.55, 0.08, 0.12), (0.10, 0.04, 0.14),
        (0.33, 0.50, 0.05), (0.76, 0.37, 0.02), (0.02, 0.05, 0.28), (0.05, 0.29, 0.07), (0.44, 0.03, 0.04),
        (0.85, 0.58, 0.01), (0.51, 0.08, 0.29), (0.00, 0.23, 0.38), (0.88, 0.88, 0.85), (0.58, 0.59, 0.59),
        (0.36, 0.36, 0.36), (0.19, 0.19, 0.19), (0.09, 0.09, 0.09), (0.03, 0.03, 0.03),
    ]
    x0, y0 = int(W * 0.04), horizon + int(H * 0.05)
    cell = int(min(W * 0.46 / 6, H * 0.40 / 4))
    image[y0 - cell // 10:y0 + 4 * cell + cell // 10, x0 - cell // 10:x0 + 6 * cell + cell // 10] = 0.015
    for i, colour in enumerate(colours):
        cx, cy = x0 + (i % 6) * cell, y0 + (i // 6) * cell
        inset = cell // 12
        image[cy + inset:cy + cell - inset, cx + inset:cx + cell - inset] = colour
    # Eleven grey steps, even in lightness, from black to the sensor's white.
    gx0, gy0 = int(W * 0.52), horizon + int(H * 0.05)
    step = int(W * 0.44 / 11)
    for k in range(11):
        image[gy0:gy0 + int(H * 0.09), gx0 + k * step:gx0 + (k + 1) * step] = (k / 10) ** 2.2
    # A dark ramp under them: the shadows' and the blacks' part of the tone curve.
    ry0 = gy0 + int(H * 0.10)
    ramp = np.linspace(0.0, 0.05, 11 * step)
    image[ry0:ry0 + int(H * 0.04), gx0:gx0 + 11 * step] = ramp[None, :, None]
    # Fine detail: a zone plate and bars of rising frequency.
    zy0, side = ry0 + int(H * 0.06), int(H * 0.30)
    zy, zx = np.mgrid[0:side, 0:side] - side / 2.0
    plate = 0.5 + 0.5 * np.cos(np.pi * (zx * zx + zy * zy) / (side * 1.1))
    image[zy0:zy0 + side, gx0:gx0 + side] = (0.04 + 0.5 * plate)[..., None]
    bx0, bar_w = gx0 + side + int(W * 0.02), 11 * step - side - int(W * 0.02)
    columns = np.arange(bar_w)
    for row, period in enumerate((16, 10, 6, 4, 3)):
        stripes = ((columns // (period / 2.0)).astype(int) % 2).astype(float)
        h0 = zy0 + row * (side // 5)
        image[h0:h0 + side // 5 - 4, bx0:bx0 + bar_w] = (0.03 + 0.55 * stripes)[None, :, None]
    return image, (x0, y0 + 4 * cell + cell // 5)


def lettering(image, at):
    """Small dark-on-light lettering under the chart: a line of text of a few pixels' stroke."""
    lx, ly = at
    width, height = int(W * 0.46), int(H * 0.06)
    card = Image.new("L", (width, height), 225)
    draw = ImageDraw.Draw(card)
    lines = ("Vintrel sample photo: a sky, a colour chart, grey steps and fine detail",
             "0123456789  ABCDEFGHIJKLMNOPQRSTUVWXYZ  abcdefghijklmnopqrstuvwxyz",
             "The quick brown fox jumps over the lazy dog, in print a few pixels high")
    for line, text in enumerate(lines):
        draw.text((4, 2 + line * 12), text, fill=20)
    values = (np.asarray(card, float) / 255.0) ** 2.2 * 0.8
    h, w = values.shape
    h, w = min(h, H - ly), min(w, W - lx)
    if h > 0 and w > 0:
        image[ly:ly + h, lx:lx + w] = values[:h, :w, None]


def camera(image):
    """Camera-linear values of linear sRGB colours, for the identity colour matrix (the camera sees
    XYZ) under the as-shot neutral, as fractions of white (clipped where the sensor clips)."""
    xyz = image @ XYZ_FROM_SRGB.T / D65
    return np.clip(xyz * NEUTRAL / NEUTRAL.max(), 0.0, 1.0)


def rational(values, d=10000):
    return tuple(v for value in values for v in (int(round(value * d)), d))


image, text_at = scene()
lettering(image, text_at)
cam = camera(image)
if args.scene_blocks:
    clipped = np.clip(image[:H // 8 * 8, :W // 8 * 8], 0.0, 1.0)
    np.save(args.scene_blocks, clipped.reshape(H // 8, 8, W // 8, 8, 3).mean(axis=(1, 3)).astype(np.float32))
rng = np.random.default_rng(7)
# A little sensor noise: shot noise and a read noise of a few levels.
levels = BLACK + cam * (WHITE - BLACK)
levels += rng.normal(0.0, 1.0, levels.shape) * np.sqrt(1.5 + levels * 0.02)
levels = np.clip(np.rint(levels), 0, WHITE).astype(np.uint16)
mosaic = np.empty((H, W), np.uint16)
mosaic[0::2, 0::2] = levels[0::2, 0::2, 0]
mosaic[0::2, 1::2] = levels[0::2, 1::2, 1]
mosaic[1::2, 0::2] = levels[1::2, 0::2, 1]
mosaic[1::2, 1::2] = levels[1::2, 1::2, 2]

# The preview in the first directory: the scene as sRGB at half size.
half = np.clip(image[0::2, 0::2], 0, 1)
encoded = np.where(half <= 0.0031308, 12.92 * half, 1.055 * half ** (1 / 2.4) - 0.055)
preview = np.rint(encoded * 255).astype(np.uint8)

shot = "2023:06:21 20:41:07"
ifd0_tags = [
    (271, "s", 0, "Zelk", True),
    (272, "s", 0, "Sample Camera", True),
    (274, "H", 1, 1, True),
    (306, "s", 0, shot, True),
    (33434, "2I", 1, (1, 250), True),
    (33437, "2I", 1, (80, 10), True),
    (34855, "H", 1, 200, True),
    (36867, "s", 0, shot, True),
    (37386, "2I", 1, (35, 1), True),
    (50706, "B", 4, (1, 4, 0, 0), True),
    (50707, "B", 4, (1, 1, 0, 0), True),
    (50708, "s", 0, "Zelk Sample Camera", True),
    (50721, "2i", 9, rational([1, 0, 0, 0, 1, 0, 0, 0, 1]), True),
    (50728, "2I", 3, rational(list(NEUTRAL)), True),
    (50778, "H", 1, 21, True),
]
cfa_tags = [
    (33421, "H", 2, (2, 2), True),
    (33422, "B", 4, (0, 1, 1, 2), True),
    (50714, "H", 1, BLACK, True),
    (50717, "I", 1, WHITE, True),
]
with tifffile.TiffWriter(args.out) as tif:
    tif.write(preview, photometric="rgb", subfiletype=1, subifds=1, extratags=ifd0_tags)
    tif.write(mosaic, photometric=32803, subfiletype=0, extratags=cfa_tags)
