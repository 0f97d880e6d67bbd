# Reads two screenshots of a tilted grid (argv[1] before, argv[2] after a vertical perspective
# correction) and the photo's rectangle on the screen (x y w h); exits 0 when before the grid's
# dark vertical lines lie closer together near the top than near the bottom (by a fifth or more)
# and after they lie as far apart at both heights (within 4 %), with the photo's bottom corners
# black (the corrected picture narrows there).
import sys

from PIL import Image

before, after = (Image.open(p).convert("L") for p in sys.argv[1:3])
x, y, w, h = (int(v) for v in sys.argv[3:7])


def spacing(image, row_frac, left, right):
    """The median distance between the centres of the dark runs (at most 6 pixels wide) of the
    row near row_frac of the rectangle that crosses no horizontal line (the row with the fewest
    dark pixels among 15 around it), between the columns left and right (fractions)."""
    best = None
    for dy in range(-7, 8):
        row = y + int(h * row_frac) + dy
        px = [image.getpixel((c, row)) for c in range(x + int(w * left), x + int(w * right))]
        dark = sum(1 for v in px if v < 110)
        if best is None or dark < best[0]:
            best = (dark, px)
    px = best[1]
    centres, run = [], []
    for i, v in enumerate(px + [255]):
        if v < 110:
            run.append(i)
        elif run:
            if len(run) <= 6:
                centres.append(sum(run) / len(run))
            run = []
    gaps = sorted(b - a for a, b in zip(centres, centres[1:]))
    return gaps[len(gaps) // 2] if len(gaps) >= 4 else None


def corner_dark(image):
    px = [image.getpixel((x + w // 40 + i, y + h - h // 40 - j)) for i in range(5) for j in range(5)]
    return max(px) < 30


tb, bb = spacing(before, 0.3, 0.2, 0.8), spacing(before, 0.7, 0.2, 0.8)
ta, ba = spacing(after, 0.3, 0.3, 0.7), spacing(after, 0.7, 0.3, 0.7)
print(f"line spacing before: top {tb} bottom {bb}; after: top {ta} bottom {ba}")
print(f"bottom-left corner black: before {corner_dark(before)} after {corner_dark(after)}")
if None in (tb, bb, ta, ba):
    sys.exit(1)
ok = tb < 0.8 * bb and abs(ta - ba) <= 0.04 * ba and corner_dark(after) and not corner_dark(before)
sys.exit(0 if ok else 1)
