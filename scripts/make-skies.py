#!/usr/bin/python3
"""Writes the program's own sky pictures (app/Resources/Skies/<category>/<name>.jpg): skies drawn
from a vertical colour gradient and fractal cloud noise with a fixed seed, so the same script
always writes the same pictures. Run it again after changing a sky below."""

import os
import sys

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 640, 360

# category, name, gradient stops (top to bottom, sRGB 0..255), cloud colour, cloud cover 0..1, seed
SKIES = [
    ("Blue Skies", "Clear Blue", [(38, 92, 178), (92, 150, 215), (178, 208, 236)], (255, 255, 255), 0.0, 1),
    ("Blue Skies", "Soft Clouds", [(52, 104, 186), (110, 162, 222), (190, 214, 238)], (250, 250, 252), 0.45, 2),
    ("Sunsets", "Golden Hour", [(70, 90, 150), (232, 150, 90), (252, 212, 140)], (255, 226, 190), 0.35, 3),
    ("Sunsets", "Dusk", [(28, 30, 78), (150, 70, 110), (246, 140, 84)], (120, 70, 110), 0.3, 4),
    ("Dramatic", "Storm", [(48, 54, 64), (96, 104, 116), (150, 156, 164)], (70, 74, 82), 0.7, 5),
]


def gradient(stops):
    t = np.linspace(0.0, 1.0, HEIGHT)[:, None]
    stops = np.array(stops, dtype=np.float64)
    segments = len(stops) - 1
    index = np.minimum((t * segments).astype(int), segments - 1)
    local = t * segments - index
    colour = stops[index[:, 0]] * (1 - local) + stops[index[:, 0] + 1] * local
    return np.repeat(colour[:, None, :], WIDTH, axis=1)


def clouds(seed):
    rng = np.random.default_rng(seed)
    total = np.zeros((HEIGHT, WIDTH))
    amplitude = 1.0
    for octave in range(6):
        cells = 4 * 2 ** octave
        grid = rng.random((cells + 1, cells * 2 + 1))
        ys = np.linspace(0, cells, HEIGHT)
        xs = np.linspace(0, cells * 2, WIDTH)
        y0 = np.minimum(ys.astype(int), cells - 1)
        x0 = np.minimum(xs.astype(int), cells * 2 - 1)
        fy = (ys - y0)[:, None]
        fx = (xs - x0)[None, :]
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        total += amplitude * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        amplitude *= 0.5
    total /= total.max()
    return total


def sky(stops, cloud, cover, seed):
    picture = gradient(stops)
    if cover > 0:
        noise = clouds(seed)
        # Thicker clouds higher up, thinning towards the horizon.
        weight = np.clip((noise - (1.0 - cover)) / 0.25, 0, 1) * np.linspace(1.0, 0.55, HEIGHT)[:, None]
        shade = 0.82 + 0.18 * noise
        cloud = np.array(cloud, dtype=np.float64)[None, None, :] * shade[:, :, None]
        picture = picture * (1 - weight[:, :, None]) + cloud * weight[:, :, None]
    return Image.fromarray(np.clip(picture, 0, 255).astype(np.uint8), "RGB")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "app", "Resources", "Skies")
    for category, name, stops, cloud, cover, seed in SKIES:
        folder = os.path.join(root, category)
        os.makedirs(folder, exist_ok=True)
        sky(stops, cloud, cover, seed).save(os.path.join(folder, name + ".jpg"), quality=82, optimize=True)


if __name__ == "__main__":
    main()
