#!/usr/bin/python3
# Reads the browse trace's cell lines ("N browse: cell I X Y W H PATH", the newest layout's) from
# PLACES and checks, on the screenshot SHOT, each cell lying wholly on the screen above its bottom
# BOTTOM pixels: its picture (the longest run of rows, then of columns, most of whose pixels
# differ from a neighbour) is as detailed as its photo shrunk to that size with Lanczos-3, to
# within RATIO of the mean gradient over the picture's inner half. A picture enlarged from a
# smaller preview falls far short. Prints what is wrong ("" when all is right) and, on its last line, the pictures' sizes.
#   cells_sharp.py SHOT PLACES RATIO [BOTTOM]
import os
import sys

import numpy
from PIL import Image, ImageChops, ImageStat

from cell_places import newest_cells

shot = Image.open(sys.argv[1]).convert("L")
ratio = float(sys.argv[3])
bottom = int(sys.argv[4]) if len(sys.argv) > 4 else 0
cells = newest_cells(sys.argv[2])


def detail(picture):
    """The mean absolute difference to the right and downward neighbour over the inner half."""
    w, h = picture.size
    inner = picture.crop((w // 4, h // 4, w - w // 4, h - h // 4))
    right = ImageChops.difference(inner.crop((1, 0, inner.width, inner.height)),
                                  inner.crop((0, 0, inner.width - 1, inner.height)))
    down = ImageChops.difference(inner.crop((0, 1, inner.width, inner.height)),
                                 inner.crop((0, 0, inner.width, inner.height - 1)))
    return ImageStat.Stat(right).mean[0] + ImageStat.Stat(down).mean[0]


def longest_run(mask):
    """The first index and length of the longest run of true values (0, 0 when none)."""
    best, start = (0, 0), None
    for i, on in enumerate(list(mask) + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            if i - start > best[1]:
                best = (start, i - start)
            start = None
    return best


def picture_box(cell):
    """The picture inside a cell: the longest run of rows and then of columns most of whose pixels
    differ from a neighbour by more than 2 (the cell's background is flat, a label's rows hold few
    such pixels, a border is one row)."""
    pixels = numpy.asarray(cell, dtype=numpy.int16)
    busy = numpy.zeros(pixels.shape, dtype=bool)
    busy[:, :-1] |= numpy.abs(pixels[:, 1:] - pixels[:, :-1]) > 2
    busy[:-1, :] |= numpy.abs(pixels[1:, :] - pixels[:-1, :]) > 2
    y0, ph = longest_run(busy.mean(axis=1) > 0.5)
    if ph == 0:
        return None
    x0, pw = longest_run(busy[y0:y0 + ph].mean(axis=0) > 0.5)
    return (x0, y0, pw, ph) if pw else None


bad, sizes = [], []
for path, (x, y, w, h) in sorted(cells.items()):
    if not w or x < 0 or y < 0 or x + w > shot.width or y + h > shot.height - bottom or not os.path.exists(path):
        continue
    box = picture_box(shot.crop((x, y, x + w, y + h)))
    x0, y0, pw, ph = box if box else (0, 0, 0, 0)
    name = os.path.basename(path)
    if pw < 16 or ph < 16:
        bad.append("%s: no picture in its cell" % name)
        continue
    shown = shot.crop((x + x0, y + y0, x + x0 + pw, y + y0 + ph))
    wanted = Image.open(path).convert("L").resize((pw, ph), Image.LANCZOS)
    got, want = detail(shown), detail(wanted)
    sizes.append("%dx%d" % (pw, ph))
    if got < ratio * want:
        bad.append("%s: detail %.1f of the photo's %.1f at %dx%d" % (name, got, want, pw, ph))
if not sizes:
    bad.append("no cell on the screen")
print("; ".join(bad))
print(" ".join(sorted(set(sizes))))
