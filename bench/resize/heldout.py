#!/usr/bin/python3
"""A held-out photo of the enlargement benchmark: a smooth texture, noise, a hard diagonal edge,
bars and lines of text. usage: heldout.py OUT WIDTH HEIGHT"""
import sys

import numpy as np
from PIL import Image, ImageDraw

out, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
y, x = np.mgrid[0:h, 0:w].astype(np.float32)
t = 0.5 + 0.2 * np.sin(x * 0.05) * np.cos(y * 0.037) + 0.1 * np.sin((x + 2 * y) * 0.011)
noise = np.random.default_rng(7).normal(0, 0.02, (h, w)).astype(np.float32)
img = np.stack([t + noise, t * 0.9 + 0.05 + noise, 1 - t + noise], -1)
img[(x + y) < (w + h) / 2] *= 0.4
img[((x // 40) % 9 == 0) & (y < h / 2)] = 0.95
img[((y // 30) % 11 == 0) & (x > w * 2 / 3)] = 0.05
picture = Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))
draw = ImageDraw.Draw(picture)
for row in range(0, h, max(40, h // 40)):
    draw.text((w // 10, row), "Enlarge for print 0123456789 ABCDEFGH", fill=(250, 250, 240))
picture.save(out, quality=95)
