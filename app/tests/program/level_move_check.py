# Reads screenshots of a grid photo and the photo's rectangle on the screen (x y w h).
#   angle SHOT X Y W H: prints the angle in degrees (counter-clockwise on the screen) of the grid's
#     near-horizontal lines in the middle of the photo, the angle whose projection of the dark
#     pixels is sharpest.
#   gridded SHOT X Y W H DX: exits 0 when the grid's light lines cross the black band DX wide along
#     the photo's left edge (runs of lighter pixels down its middle column, at least two).
#   moved SHOT X Y W H DX DY: exits 0 when the picture lies moved DX to the right and DY up in the
#     frame: a black band about DX wide along the left edge and about DY high along the bottom,
#     and photo just beyond each band.
import math
import sys

import numpy as np
from PIL import Image


def grey(path):
    return np.asarray(Image.open(path).convert("L"), dtype=float)


def angle(image, x, y, w, h):
    crop = image[y + h // 4:y + 3 * h // 4, x + w // 4:x + 3 * w // 4]
    ys, xs = np.nonzero(crop < 110)
    if len(xs) < 100:
        return None
    best = None
    for tenth in range(-120, 121):
        a = math.radians(tenth / 10)
        # The distance across lines running at angle a (rising to the right for a > 0).
        across = ys * math.cos(a) + xs * math.sin(a)
        hist = np.bincount(np.round(across - across.min()).astype(int))
        score = float((hist.astype(float) ** 2).sum())
        if best is None or score > best[0]:
            best = (score, tenth / 10)
    return best[1]


def dark(image, cx, cy, r=3):
    return float(image[cy - r:cy + r + 1, cx - r:cx + r + 1].max()) < 30


mode, shot = sys.argv[1], sys.argv[2]
x, y, w, h = (int(v) for v in sys.argv[3:7])
image = grey(shot)
if mode == "angle":
    a = angle(image, x, y, w, h)
    print("none" if a is None else f"{a:.1f}")
    sys.exit(0 if a is not None else 1)
if mode == "gridded":
    column = image[y + h // 4:y + 3 * h // 4, x + int(sys.argv[7]) // 2]
    lit = column > 40
    runs = int(np.count_nonzero(lit[1:] & ~lit[:-1]))
    black = float(np.median(column)) < 20
    print(f"grid lines across the band: {runs}; band black between them: {black}")
    sys.exit(0 if runs >= 2 and black else 1)
dx, dy = int(sys.argv[7]), int(sys.argv[8])
checks = {
    "left band black": dark(image, x + dx // 2, y + h // 2),
    "photo beyond the left band": not dark(image, x + dx + 12, y + h // 2),
    "bottom band black": dark(image, x + w // 2, y + h - dy // 2),
    "photo above the bottom band": not dark(image, x + w // 2, y + h - dy - 12),
}
print("; ".join(f"{k}: {v}" for k, v in checks.items()))
sys.exit(0 if all(checks.values()) else 1)
