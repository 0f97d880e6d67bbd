#!/bin/sh
# Under an X server with a window manager: a raw chart in the edit module brightened by the stored
# preset "Bright" (+1.5 EV), so that its pink and magenta patches clip in red on the screen. The
# layers panel's Copy button duplicates the layer (the one-time box answered with its default),
# Merge merges the copy down: the photo on the screen is the same before and after the merge,
# within a level, its clipped saturated patches included. The screens are kept as
# <build>/screenshots/edit_merge_look_{layers,merged}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_merge_look_start
apply_bright
click_layer_button() {
  wait_trace "edit: layer button $1 " 30
  set -- $(last_line "edit: layer button $1 " | sed "s/.*edit: layer button $1 //")
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}
trace_mark
click_layer_button duplicateLayerButton
wait_window 30 --onlyvisible --pid "$P" --name '^Creating Layered Photo$' >/dev/null || fail "no box before the first layer"
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: history Duplicate Layer" 30
sleep 2
photo_rect
layers=$(screenshot edit_merge_look_layers)
trace_mark
click_layer_button mergeLayersButton
wait_trace_after "$MARK" "edit: history Merge" 60
wait_trace_after "$MARK" "edit: layers plain.dng copy:Normal:100:1 target 0" 30
# The merged layer's render is drawn; the view traces no frame of a generation no newer than the
# one it traced, so the screen is given a moment.
sleep 3
merged=$(screenshot edit_merge_look_merged)
# The clipped saturated pixels of the photo before the merge: red at full scale, green well below.
clipped=$(/usr/bin/python3 -c 'import sys
from PIL import Image
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("RGB").crop((x + 2, y + 2, x + w - 2, y + h - 2))
print(sum(1 for p in im.getdata() if p[0] == 255 and p[1] < 150))' "$layers" $rect) || fail "cannot count"
worst=$(photo_difference "$layers" "$merged" $rect) || fail "cannot compare the screens"
echo "clipped saturated pixels $clipped, largest difference $worst"
[ "$clipped" -gt 1000 ] || fail "the chart shows no clipped saturated patches ($clipped pixels)"
[ "$worst" -le 1 ] || fail "the merge changed the photo on the screen by $worst levels"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
