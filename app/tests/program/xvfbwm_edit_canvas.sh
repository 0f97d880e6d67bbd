#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module, Canvas Size chosen in
# the File menu (enabled, beside New Canvas and the exports), the width typed as 900 with the
# proportions locked
# (so 900 x 600 at the top left): the history holds "Resize Canvas" and the preview shows the new
# canvas, the photo at its left two thirds and the uncovered third filled from the photo's right
# edge (smooth rows where the chart's patches stood). The screens are kept as
# <build>/screenshots/edit_canvas_{before,file_menu,dialog,after}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 600x400
window=$EDIT_WINDOW
sleep 1.5
before=$(screenshot edit_canvas_before)
xdotool windowactivate --sync "$window" 2>/dev/null || true
# entry NAME: sets X Y to the middle of NAME's line in the trace ("edit: menu title File x y w h",
# "edit: menu item File|Canvas Size... x y w h enabled ...").
entry() {
  wait_trace "edit: menu $1 " 30
  set -- $(grep -aF -- "edit: menu $1 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu $1 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
  STATE=${5:-}
}
entry "title File"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on File"
for name in "New Canvas..." "Canvas Size..." "Quick Export" "Export..." "Export with Previous"; do
  wait_trace "edit: menu item File|$name " 30
done
entry "item File|Canvas Size..."
[ "$STATE" = enabled ] || fail "Canvas Size is $STATE"
sleep 0.5
screenshot edit_canvas_file_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Canvas Size"
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Canvas Size$') || fail "no Canvas Size dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 900 || fail "xdotool type"
xdotool key Tab || fail "xdotool key"
screenshot edit_canvas_dialog >/dev/null
xdotool key Return || fail "xdotool key"
wait_trace "edit: history Resize Canvas" 30
# The view paints the new canvas at once and the fill of its uncovered third when that render is
# done (seconds later on a loaded machine): the screen is looked at again until it shows both,
# 60 s at most.
canvas_deadline=$(($(now_ms) + 60000))
while :; do
  # The main view's last painted rectangle (the navigator's is the small one).
  painted=$(grep -a "^view: painted .* rect " "$T/trace" | awk '$NF >= 300' | tail -n 1 | sed 's/.* rect //')
  after=$(screenshot edit_canvas_after)
  if [ "$painted" = "510 255 900 600" ] && /usr/bin/python3 - "$after" $painted >"$T/canvas" 2>&1 <<'PY'
import sys
import numpy
from PIL import Image
shot = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=numpy.int32)
x, y, w, h = (int(v) for v in sys.argv[2:6])
def rough(x0, x1):
    # How much the rows change along themselves between two columns of the canvas.
    part = shot[y + h // 8:y + h // 2, x + x0 + 4:x + x1 - 4]
    return float(numpy.median(part.std(axis=1).max(axis=1)))
photo, filled = rough(0, 2 * w // 3), rough(2 * w // 3, w)
print("rows' change: photo", photo, "filled", filled)
# The chart's patches at the left, the fill's smooth rows at the right, never black.
assert photo > 3 * filled and filled < 20, (photo, filled)
assert shot[y + h // 4, x + 5 * w // 6].max() > 40, shot[y + h // 4, x + 5 * w // 6]
PY
  then
    break
  fi
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  if [ "$(now_ms)" -ge "$canvas_deadline" ]; then
    [ "$painted" = "510 255 900 600" ] || fail "the view painted $painted, not the 900 x 600 canvas at 100 %"
    fail "the preview does not show the photo on the new canvas: $(tail -n 1 "$T/canvas")"
  fi
  sleep 0.5
done
cat "$T/canvas"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
