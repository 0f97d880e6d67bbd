#!/usr/bin/python3
"""Cross-check of `qvtool resize` against Pillow's antialiased resampling.

Shrinking with the linear and three-lobe Lanczos filters must agree with
Pillow's BILINEAR and LANCZOS filters on interior pixels within 1 level.
Both round to the nearest value after each pass (Pillow in fixed point, the
blitters in float), so the mean difference lies within 0.05 of 0. Exits 77
(skipped) without Pillow.

usage: pillow_crosscheck.py QVTOOL
"""
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from PIL import Image
except ImportError:
    print("python3-pil or python3-numpy missing: skipped")
    sys.exit(77)


def test_image(width, height, channels):
    rng = np.random.default_rng(1234)
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    planes = []
    for c in range(channels):
        base = 128 + 80 * np.sin(x * (0.031 + 0.01 * c) + y * 0.017 + c) * np.cos(y * 0.023 - x * 0.005)
        planes.append(base + rng.normal(0, 18, size=(height, width)))
    img = np.clip(np.stack(planes, axis=-1), 0, 255).astype(np.uint8)
    return img[:, :, 0] if channels == 1 else img


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    qvtool = sys.argv[1]
    cases = [
        ("linear", Image.BILINEAR, 1, 3, (200, 150)),
        ("linear", Image.BILINEAR, 1, 3, (157, 113)),
        ("linear", Image.BILINEAR, 1, 1, (93, 71)),
        ("lanczos3", Image.LANCZOS, 3, 3, (200, 150)),
        ("lanczos3", Image.LANCZOS, 3, 3, (131, 97)),
        ("lanczos3", Image.LANCZOS, 3, 1, (61, 47)),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, pil_filter, radius, channels, (w, h) in cases:
            src = test_image(400, 300, channels)
            src_path = os.path.join(tmp, "in.ppm" if channels == 3 else "in.pgm")
            out_path = os.path.join(tmp, "out.ppm" if channels == 3 else "out.pgm")
            Image.fromarray(src).save(src_path)
            subprocess.run([qvtool, "resize", src_path, out_path, str(w), str(h), "--filter", name], check=True)
            ours = np.asarray(Image.open(out_path)).astype(np.int32)
            theirs = np.asarray(Image.fromarray(src).resize((w, h), pil_filter)).astype(np.int32)
            m = radius + 2  # output pixels whose taps may reach the edge
            diff = (ours - theirs)[m:h - m, m:w - m]
            worst, mean = int(np.abs(diff).max()), float(diff.mean())
            ok = worst <= 1 and -0.05 <= mean <= 0.05
            print(f"{name} {channels}ch 400x300->{w}x{h}: max |diff| {worst}, mean {mean:+.3f} {'ok' if ok else 'FAIL'}")
            failures += 0 if ok else 1
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
