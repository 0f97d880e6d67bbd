# Reads a screenshot of a grid photo and the photo's rectangle on the screen (x y w h).
#   spread SHOT X Y W H: prints the spacing of the grid's upright lines in a row near the photo's
#     top over their spacing in a row near its bottom (1: parallel; below 1: converging upwards).
#     Each row is the one of its neighbourhood that crosses the fewest dark pixels (between the
#     grid's level lines; a row without contrast lies along one and is passed over); a line is a
#     dark run at most 10 pixels wide.
import sys

import numpy as np
from PIL import Image


def centres(row):
    mid = (float(row.max()) + float(row.min())) / 2
    dark = row < mid
    found, x = [], 0
    while x < len(row):
        if not dark[x]:
            x += 1
            continue
        start = x
        while x < len(row) and dark[x]:
            x += 1
        if x - start <= 10 and start > 3 and x < len(row) - 3:
            weights = mid - row[start:x]
            found.append(float((weights * np.arange(start, x)).sum() / weights.sum()))
    return found


def spacing(image, y0, y1):
    # A row along a level line is dark from end to end: it shows no upright line.
    rows = [image[y] for y in range(y0, y1) if float(image[y].max()) - float(image[y].min()) >= 40]
    if not rows:
        return None
    row = min(rows, key=lambda r: int(np.count_nonzero(r < (float(r.max()) + float(r.min())) / 2)))
    c = centres(row)
    if len(c) < 4:
        return None
    return float(np.median(np.diff(c)))


mode, shot = sys.argv[1], sys.argv[2]
x, y, w, h = (int(v) for v in sys.argv[3:7])
image = np.asarray(Image.open(shot).convert("L"), dtype=float)[y:y + h, x:x + w]
if mode == "spread":
    top = spacing(image, int(h * 0.06), int(h * 0.16))
    bottom = spacing(image, int(h * 0.84), int(h * 0.94))
    if not top or not bottom:
        print("none")
        sys.exit(1)
    print(f"{top / bottom:.3f}")
    sys.exit(0)
sys.exit(2)
