#!/bin/sh
# Writes seed inputs for fuzz_colour into the folder given (default ./colour-seeds): a mode
# byte (0 tone-curve preset, 1 profile info dictionary, 2 ICC bytes), then the input.
set -eu
out=$(realpath -m "${1:-colour-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import plistlib, sys
from PIL import ImageCms
out = sys.argv[1]
def w(name, mode, body):
    open(f"{out}/{name}", "wb").write(bytes([mode]) + body)
points = [{"controlPointX": -1.0, "controlPointY": -1.0} for _ in range(11)]
points[0] = {"controlPointX": 0.0, "controlPointY": 1.0}
points[5] = {"controlPointX": 0.5, "controlPointY": 0.2}
points[10] = {"controlPointX": 1.0, "controlPointY": 0.0}
curve = {"curveVersion": 2, "id": 1, "selectedControlPoint": 5, "controlPointCount": 11,
         "controlPoints": points, "presetCommonData": {"presetName": "Contrast", "sortOrder": 3}}
w("curve", 0, plistlib.dumps(curve))
w("curve-short", 0, plistlib.dumps({"controlPointCount": 3, "controlPoints": points[:1]}))
srgb = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()
w("info-icc", 1, plistlib.dumps({"icc": srgb}))
w("info-cube", 1, plistlib.dumps({"raw": bytes(96), "grid_size": 2, "red": 10, "alpha": 7}))
w("info-bad-cube", 1, plistlib.dumps({"raw": bytes(95), "grid_size": 2}))
w("icc-srgb", 2, srgb)
lab = ImageCms.ImageCmsProfile(ImageCms.createProfile("LAB")).tobytes()
w("icc-lab", 2, lab)
PY
