#!/bin/sh
# Seeds of the colour mask's stored form: pixels made from categories and painted out, picked
# segments with the quick mask's strokes, plain white and black, each an XML property list as the
# mask record keeps it. Usage: make_mask_color_form_seeds.sh OUT_DIR.
set -eu
out=$1
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import io, plistlib, struct, sys
from PIL import Image, ImageDraw
out = sys.argv[1]
def png(size, draw):
    image = Image.new("L", size, 0)
    draw(ImageDraw.Draw(image))
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()
sky = png((60, 40), lambda d: d.rectangle((0, 0, 59, 15), fill=255))
keep = png((60, 40), lambda d: d.line((10, 20, 30, 20), fill=255))
drop = png((60, 40), lambda d: d.line((40, 5, 55, 5), fill=255))
seeds = {
    "categories": {"Kind": "Pixels", "Pixels": sky, "AIQuickMaskCategories": 2, "Inverted": True,
                   "RefineEdge": False},
    "segments": {"Kind": "Pixels", "Pixels": sky, "AIQuickMaskSelection": struct.pack("<3H", 1, 7, 300),
                 "Inverted": False, "KeepBrushMask": keep, "DropBrushMask": drop, "RefineEdge": True},
    "white": {"Kind": "White", "Inverted": False, "RefineEdge": False},
    "black": {"Kind": "Black", "Inverted": False, "RefineEdge": False},
    "empty": {"AIQuickMaskCategories": 8},
}
for name, form in seeds.items():
    with open(f"{out}/{name}.plist", "wb") as f:
        plistlib.dump(form, f, fmt=plistlib.FMT_XML)
PY
