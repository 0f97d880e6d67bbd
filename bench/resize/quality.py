#!/usr/bin/python3
"""PSNR and SSIM of enlargements against the original, on the common size.

usage: quality.py ORIGINAL ENLARGED...   (prints one line per enlarged file: name psnr ssim)
16-bit files are read at their 8-bit equivalent.
"""
import sys

import numpy as np
from skimage import io
from skimage.metrics import peak_signal_noise_ratio, structural_similarity


def load(path):
    image = io.imread(path)
    if image.dtype == np.uint16:
        image = np.round(image / 257.0).astype(np.uint8)
    if image.ndim == 2:
        image = np.stack([image] * 3, -1)
    return image[..., :3]


original = load(sys.argv[1])
for path in sys.argv[2:]:
    other = load(path)
    h, w = min(original.shape[0], other.shape[0]), min(original.shape[1], other.shape[1])
    a, b = original[:h, :w], other[:h, :w]
    psnr = peak_signal_noise_ratio(a, b, data_range=255)
    ssim = structural_similarity(a, b, channel_axis=2, data_range=255)
    print(f"{path} {psnr:.3f} {ssim:.4f}")
