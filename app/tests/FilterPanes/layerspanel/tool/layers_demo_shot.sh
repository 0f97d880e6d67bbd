#!/bin/sh
# The layers panel's demo under an X server: three fill layers over the hidden base listed top
# first, the top one masked, and its grab written.
# usage: layers_demo_shot.sh LAYERS_DEMO SHOT
set -eu
"$1" --layers 3 --shot "$2" >"$2.json"
/usr/bin/python3 - "$2.json" "$2" <<'PY'
import json, sys
from PIL import Image
d = json.loads(open(sys.argv[1]).read())
names = [l["name"] for l in d["layers"]]
assert names == ["Fill 3", "Fill 2", "Fill 1", "Base"], names
assert d["layers"][0]["mask"] and not d["layers"][1]["mask"], d
assert all(l["fill"] for l in d["layers"][:3]) and not d["layers"][3]["visible"], d
im = Image.open(sys.argv[2])
assert im.size[0] >= 600 and im.size[1] >= 300, im.size
print("layers_demo: %s" % "|".join(names))
PY
