# Reads two screenshots (argv[1], argv[2]) and the photo's rectangle on the screen (x y w h) and
# exits 0 when the second shows the photo about one stop brighter than the first: the mean linear
# brightness of the pixels that are neither near black nor clipped in either picture rises by a
# factor between 1.6 and 2.5 (sRGB decoded; the screen's tone curve bends the factor a little).
import sys

from PIL import Image


def linear(v):
    c = v / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


before, after = (Image.open(p).convert("L") for p in sys.argv[1:3])
x, y, w, h = (int(v) for v in sys.argv[3:7])
# The inner part of the rectangle, so a frame or shadow of the view is not counted.
box = (x + w // 8, y + h // 8, x + w - w // 8, y + h - h // 8)
a = list(before.crop(box).getdata())
b = list(after.crop(box).getdata())
pairs = [(p, q) for p, q in zip(a, b) if 20 <= p <= 180 and q <= 250]
if len(pairs) < 100:
    print(f"too few unclipped pixels ({len(pairs)})")
    sys.exit(1)
ratio = sum(linear(q) for _, q in pairs) / sum(linear(p) for p, _ in pairs)
print(f"linear brightness ratio {ratio:.2f} over {len(pairs)} pixels")
sys.exit(0 if 1.6 <= ratio <= 2.5 else 1)
