#!/bin/sh
# Under an X server with a window manager: in the edit module the footer's zoom slider runs from
# the fit percentage to 400 %; dragging its handle to the right end zooms the preview in to 4 x
# (the magnification the release reports), and the preview then shows the photo larger: a chart
# patch fills the middle of the screen. The screens are kept as
# <build>/screenshots/edit_zoom_slider_{fit,zoomed}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: zoom slider " 60
line=$(grep -a "edit: zoom slider [0-9]" "$T/trace" | tail -n 1)
set -- $line
x=$5 y=$6 w=$7 h=$8 low=${10} high=${11} value=${13}
[ "$high" -eq 400 ] || fail "the slider ends at $high, not 400"
[ "$low" -ge 1 ] && [ "$low" -le 100 ] || fail "the slider starts at $low, not at the fit percentage"
[ "$value" -eq "$low" ] || fail "the slider shows $value, not the fit $low"
sleep 0.5
screenshot edit_zoom_slider_fit >/dev/null
# The handle lies at the left end (the fit): a drag from there past the right end.
xdotool mousemove $((x + 4)) $((y + h / 2)) mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $((x + 4 + step * (w + 20) / 8)) $((y + h / 2)); sleep 0.05; done
xdotool mouseup 1 || fail "xdotool"
wait_trace "edit: zoom slider released at 400 magnification 4.000" 30
sleep 1.5
shot=$(screenshot edit_zoom_slider_zoomed)
# At 4 x the preview's middle is one flat colour over a large block (a patch or the chart's
# surround), where at fit it held many patches.
/usr/bin/python3 - "$shot" <<'PY' || fail "the preview did not zoom in"
import sys
import numpy
from PIL import Image
shot = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=numpy.int32)
h, w = shot.shape[:2]
middle = shot[h // 2 - 60:h // 2 + 60, w // 2 - 260:w // 2 - 140]
assert middle.std(axis=(0, 1)).max() < 12, middle.std(axis=(0, 1))
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
