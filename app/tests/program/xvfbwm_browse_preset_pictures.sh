#!/bin/sh
# Under an X server with a window manager: a plain raw chart in the browse grid and a preset
# "Bright" (+1.5 EV) in the preset store. With the raw selected and the Presets tab open, Bright's
# cell shows the photo with Bright applied: its picture is made (traced "pictured") and is brighter
# than the photo developed without the preset. The screen is kept as
# <build>/screenshots/browse_preset_pictures.png.
. "$(dirname "$0")/lib.sh"
plain_with_bright
# The photo as it is, developed without the preset.
"$HMDOC" edit-session "$P0/plain.dng" --render "$T/plain.tif" >/dev/null || fail "the photo does not render"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
grid_cell plain.dng
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "browse: preset browser " 30
wait_trace "edit: preset cell bright-preset pictured " 60
set -- $(last_line "edit: preset cell bright-preset pictured " | sed 's/.*edit: preset cell bright-preset pictured //')
shot=$(screenshot browse_preset_pictures) || exit 1
/usr/bin/python3 - "$shot" "$T/plain.tif" "$@" <<'PY' || fail "Bright's cell is not the photo brightened"
import sys
import numpy as np
import tifffile
from PIL import Image
shot = np.asarray(Image.open(sys.argv[1]).convert('L'), dtype=float)
x, y, w, h = (int(v) for v in sys.argv[3:7])
# The middle of the cell's picture, above its name.
cell = shot[y + h // 4:y + h // 2, x + w // 3:x + 2 * w // 3]
plain = tifffile.imread(sys.argv[2]).astype(float)
plain = plain / (65535 if plain.max() > 255 else 255) * 255
plain = plain[..., :3].mean(axis=2)
print("cell", cell.mean(), "spread", cell.std(), "plain", plain.mean())
sys.exit(0 if cell.std() > 10 and cell.mean() > plain.mean() + 20 else 1)
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
