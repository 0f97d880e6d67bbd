#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened in the edit module, its layer
# duplicated in the layers panel (the one-time box answered with its default), the top layer's
# Exposure typed as 1 and the edit left with Done. The layered photo written beside the raw,
# opened from the grid, is raw again: its top layer's Exposure reads 1.00 (its settings came with
# it, not baked into pixels at 0.00), and typing 2 develops it from the raw one stop brighter (a
# baked layer would go two stops up from 0). Screens: <build>/screenshots/
# edit_layered_raw_{edited,reopened,brighter}.png, edit_layered_raw_exposure.png (the top layer's
# Exposure field after the reopen, cropped).
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
plain_with_bright
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
cell_opened plain.dng
layer_duplicated
wait_trace "pane: edit exposureSlider " 30
sleep 0.5
adjustment_exposure_typed 1
wait_trace "ToneEnhancerExposure 1 settled" 20
sleep 1
screenshot edit_layered_raw_edited >/dev/null
done_clicked
wait_trace "browse: cell added 1 $P0/plain.qvphoto" 60
[ -f "$P0/plain.qvphoto" ] || fail "no layered photo beside the raw"

# The layered photo reopened from the grid: the top layer (the one edited first) shows its Exposure.
shown=$(count_lines "edit: document shown")
painted=$(count_lines "view: painted generation")
# The new cell is the second of the row, beside the raw's and of its size (the trace places the
# cells of the first screen only).
set -- $(grep -aE " browse: cell 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/plain.dng\$" "$T/trace" | tail -n 1)
[ $# -ge 9 ] || fail "no place of the raw's cell in the trace"
sleep 1
xdotool mousemove $(($5 + $7 + $7 / 2)) $(($6 + $8 / 2)) click --repeat 2 --delay 80 1 || fail "xdotool"
wait_more "$shown" "edit: document shown" 180
wait_more "$painted" "view: painted generation" 60
sleep 1
photo_rect
reopened=$(screenshot edit_layered_raw_reopened)
field=$(last_line "pane: edit exposureSlider ")
[ -n "$field" ] || fail "no Exposure field after the reopen"
set -- ${field#*"pane: edit exposureSlider "}
/usr/bin/python3 -c 'import sys
from PIL import Image
x, y, w, h = map(int, sys.argv[3:7])
Image.open(sys.argv[1]).crop((x - 4, y - 4, x + w + 4, y + h + 4)).resize(((w + 8) * 4, (h + 8) * 4)).save(sys.argv[2])' \
  "$reopened" "$(dirname "$reopened")/edit_layered_raw_exposure.png" "$1" "$2" "$3" "$4" || fail "crop of the Exposure field"
# Two from the 1 it holds is one stop up.
# A layered edit's frames carry no input serial: the first frame painted after the change.
painted=$(count_lines "view: painted generation")
adjustment_exposure_typed 2
wait_trace "ToneEnhancerExposure 2 settled" 20
wait_more "$painted" "view: painted generation" 30
sleep 1
brighter=$(screenshot edit_layered_raw_brighter)
/usr/bin/python3 "$(dirname "$0")/brightness_ratio.py" "$reopened" "$brighter" $rect ||
  fail "Exposure 2 on the reopened raw layer is not one stop above what it showed (its settings were not 1)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
