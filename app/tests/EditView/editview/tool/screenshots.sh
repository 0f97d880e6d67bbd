#!/bin/sh
# edit_view_demo under an X server: a generated raw chart in the edit view; the develop column's
# four panes in order and the tabs, the effects tab chosen by a click, the develop reset button
# pressed making one "Reset Develop Settings" step; a filter searched and added through the
# effects persona's picker, its remembered left tab, the portrait faces, and the noise-reduction
# edition's column. Usage: screenshots.sh DEMO OUTDIR SOURCE_DIR
set -eu
DEMO=$1 OUT=$2 SRC=$3
mkdir -p "$OUT"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export ZELK_HOME="$T/home"
mkdir -p "$ZELK_HOME"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/c.dng" --size 600x400 --fill chart >/dev/null
check() {  # check JSON PYTHON-ASSERTION
  printf '%s' "$1" | /usr/bin/python3 -c 'import json, sys
j = json.loads(sys.stdin.read())
assert eval(sys.argv[1]), j' "$2" || { echo "failed: $2 in $1" >&2; exit 1; }
}
j=$("$DEMO" --file "$T/c.dng" --persona develop --shot "$OUT/develop.png" --json | tail -1)
check "$j" 'j["tabs"] == ["Develop", "Effects", "Portrait", "Local"] and j["selected"] == "Develop"'
check "$j" 'j["panes"] == ["Tone & Color", "Transform", "Details", "Lens Correction"]'
check "$j" 'j["reset_tooltip"] == "Reset Develop" and j["painted"]'
j=$("$DEMO" --file "$T/c.dng" --persona effects --shot "$OUT/effects.png" --json | tail -1)
check "$j" 'j["selected"] == "Effects"'
check "$j" 'j["reset_tooltip"] == "Reset Effects" and j["panes"] == []'
j=$("$DEMO" --file "$T/c.dng" --persona develop --click-reset --json | tail -1)
check "$j" 'j["history"] == ["Reset Develop Settings"]'
# The effects persona: the Filters button opens the add-filter picker, a search narrows it, Enter
# adds the highlighted filter as one step and its pane appears.
j=$("$DEMO" --file "$T/c.dng" --persona effects --add-filter-search "grain sepia" --picker-shot "$OUT/picker.png" \
      --shot "$OUT/effects_added.png" --json | tail -1)
check "$j" 'j["picker"] == ["Antique", "Film Grain", "Noise Reduction", "Textures"]'
check "$j" 'j["history"] == ["Add Antique"] and j["panes"] == ["Antique"]'
j=$("$DEMO" --file "$T/c.dng" --persona effects --add-filter-search "vignette" --json | tail -1)
check "$j" 'j["picker"] == ["Vignette"] and j["history"] == ["Add Vignette"] and j["panes"] == ["Vignette"]'
# The left tab the user had open in the effects persona comes back after Develop.
j=$("$DEMO" --file "$T/c.dng" --persona effects --select-tab Filters --json | tail -1)
check "$j" 'j["effects_tab"] == "Filters"'
j=$("$DEMO" --file "$T/c.dng" --persona effects --select-tab Presets --json | tail -1)
check "$j" 'j["effects_tab"] == "Presets"'
# The portrait persona over a photo whose side file names two faces: the first in the edit, the
# second waiting; deleting the waiting one leaves one button and a "Delete Face" step.
convert -size 800x600 xc:tan "$T/portrait.jpg"
echo '[{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140}]' >"$T/portrait.jpg.faces.json"
j=$("$DEMO" --file "$T/portrait.jpg" --persona portrait --delete-face 1 --shot "$OUT/portrait.png" --json | tail -1)
check "$j" '[f["checked"] for f in j["faces_before"]] == [True, False] and [f["checked"] for f in j["faces"]] == [True]'
check "$j" 'j["history"][-1] == "Delete Face" and j["panes"] == ["Face"]'
# The stand-alone noise-reduction edition: one details pane and nothing else.
j=$("$DEMO" --file "$T/c.dng" --persona nr --shot "$OUT/nr.png" --json | tail -1)
check "$j" 'j["panes"] == ["Details"] and j["tabs"] == []'
/usr/bin/python3 - "$OUT/develop.png" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
# The chart fills the preview on the left: many colours; the panel on the right is the theme's.
colours = {im.getpixel((x, y)) for x in range(0, w - 330, 17) for y in range(0, h, 17)}
assert len(colours) > 20, len(colours)
PY
echo "editview shots: ok"
