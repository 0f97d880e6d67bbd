#!/usr/bin/python3
"""qvmerge hdr on three JPEG brackets of one scene (-2, 0, +2 EV) that carry their shutter,
aperture, ISO and camera: the brackets in exposure order with exposure values two apart, the
middle one as key frame and base, and the linear output holding the bright window (2.5 times
the middle bracket's white, so clipped there) and the wall at their radiance.
Usage: hdr_brackets.py QVMERGE (exit 77 when Pillow or tifffile is missing)."""

import json
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    import tifffile
    from PIL import Image, TiffImagePlugin
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

W, H = 192, 128
WINDOW = (slice(20, 70), slice(110, 170))  # rows, columns


def scene():
    y, x = np.mgrid[0:H, 0:W].astype(float)
    wall = 0.12 * (1 + 0.5 * np.sin(x / 7) * np.cos(y / 5))
    wall[WINDOW] = 2.5 * (0.9 + 0.1 * np.sin(x[WINDOW] / 3))
    return wall


def encode(linear):
    v = np.clip(linear, 0, 1)
    return np.where(v <= 0.0031308, v * 12.92, 1.055 * np.power(v, 1 / 2.4) - 0.055)


def bracket(path, stops, seconds):
    grey = (encode(scene() * 2.0 ** stops) * 255).round().astype(np.uint8)
    image = Image.fromarray(np.dstack([grey, grey, grey]), "RGB")
    exif = Image.Exif()
    exif[0x010F] = "Maker"
    exif[0x0110] = "Model One"
    exif[0x8769] = {0x829A: TiffImagePlugin.IFDRational(*seconds), 0x829D: TiffImagePlugin.IFDRational(8, 1),
                    0x8827: 100, 0x920A: TiffImagePlugin.IFDRational(35, 1)}
    image.save(path, "JPEG", quality=98, subsampling=0, exif=exif)


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as home:
        os.chmod(home, 0o700)
        photos = os.path.join(home, "photos")
        os.mkdir(photos)
        names = [("b0.jpg", 0, (1, 250)), ("bm2.jpg", -2, (1, 1000)), ("bp2.jpg", 2, (4, 250))]
        for name, stops, seconds in names:
            bracket(os.path.join(photos, name), stops, seconds)
        out = os.path.join(home, "merged.tif")
        env = dict(os.environ, ZELK_HOME=home, QT_QPA_PLATFORM="offscreen")
        run = subprocess.run([tool, "hdr"] + [os.path.join(photos, n) for n, _, _ in names] +
                             ["--json", "--linear-out", out], env=env, capture_output=True, text=True, timeout=240)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        report = json.loads(run.stdout.strip().splitlines()[-1])
        files = [b["file"] for b in report["brackets"]]
        evs = [b["ev"] for b in report["brackets"]]
        failures = []
        if files != ["bm2.jpg", "b0.jpg", "bp2.jpg"]:
            failures.append(f"order {files}")
        if any(abs(a - b) > 0.05 for a, b in zip(evs, [-2, 0, 2])):
            failures.append(f"exposure values {evs}")
        if report["keyFrame"] != "b0.jpg" or [b["base"] for b in report["brackets"]] != [False, True, False]:
            failures.append(f"key frame {report['keyFrame']}")
        if report["mergeExposure"] < 1:
            failures.append(f"merge exposure {report['mergeExposure']}")
        merged = tifffile.imread(out)
        if merged.shape != (H, W, 3) or merged.dtype != np.float32:
            failures.append(f"linear output {merged.shape} {merged.dtype}")
        else:
            truth = scene()
            window = np.median(np.abs(merged[WINDOW][..., 1] / truth[WINDOW] - 1))
            wall = np.median(np.abs(merged[90:, :, 1] / truth[90:, :] - 1))
            if window > 0.05 or wall > 0.05:
                failures.append(f"radiance off by {window:.3f} in the window, {wall:.3f} on the wall")
        print(json.dumps(report))
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0


sys.exit(main())
