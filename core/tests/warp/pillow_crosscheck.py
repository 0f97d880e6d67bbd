#!/usr/bin/python3
# Cross-check of `qvtool warp --rotate 15` against Pillow's Image.transform with the inverse
# matrix (the same pixel-centre convention): nearest neighbour must agree exactly and
# linear (bilinear) within 1 LSB on pixels whose source lies inside the image (Pillow fills the
# outside with black, the warp repeats the edge). Pillow's bicubic kernel is not
# Catmull-Rom, so bicubic is checked by the unit tests against the formulas instead.
import math
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from PIL import Image
except ImportError:
    sys.exit(77)


def main():
    qvtool = sys.argv[1]
    rng = np.random.default_rng(5)
    h, w = 90, 120
    yy, xx = np.mgrid[0:h, 0:w]
    img = np.stack([np.sin(xx / 7.0) * 100 + 120, np.cos(yy / 5.0) * 100 + 120, (xx + yy) % 256], -1)
    img = (img + rng.integers(0, 30, img.shape)).clip(0, 255).astype(np.uint8)
    # The warp's rotation about the centre and its inverse, source -> destination.
    t = math.radians(15)
    c, s = math.cos(t), math.sin(t)
    cx, cy = w / 2, h / 2
    a, b, d, e = c, s, -s, c
    tx, ty = cx - (a * cx + b * cy), cy - (d * cx + e * cy)
    X, Y = np.meshgrid(np.arange(w) + 0.5, np.arange(h) + 0.5)
    sx, sy = a * X + b * Y + tx, d * X + e * Y + ty
    inside = (sx > 2) & (sx < w - 2) & (sy > 2) & (sy < h - 2)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "in.ppm")
        out = os.path.join(folder, "out.ppm")
        Image.fromarray(img, "RGB").save(src)
        for name, resample, limit in (("nearest", Image.NEAREST, 0), ("linear", Image.BILINEAR, 1)):
            subprocess.run([qvtool, "warp", src, out, "--rotate", "15", "--filter", name], check=True)
            ours = np.asarray(Image.open(out)).astype(int)
            theirs = np.asarray(Image.fromarray(img, "RGB").transform((w, h), Image.AFFINE, (a, b, tx, d, e, ty),
                                                                        resample=resample)).astype(int)
            diff = (ours - theirs)[inside]
            worst = int(np.abs(diff).max())
            print(f"{name}: max {worst}, mean {diff.mean():.4f} over {diff.size} samples")
            if worst > limit:
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
