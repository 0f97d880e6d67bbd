#!/bin/sh
# Under an X server with a window manager: a layered photo (qvstack compose writes brush.qvphoto:
# a grey base under a red layer without a mask) opens in the edit module; the Mask group's
# Masking Brush makes the brush current ("edit: tool current 3"), a drag across the photo paints
# the red layer's mask out along it (one "Mask Brush" step: the grey base shows on the stroke,
# the red above and below it stays), a drag after the brush bar's Paint In paints part of it back
# in, Ctrl+Z twice takes the mask away again, and after a redo the closed and reopened photo keeps
# the stroke. The screens are kept as
# <build>/screenshots/edit_mask_brush_{open,painted,restored,undone,reopened}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
/usr/bin/convert -size 600x400 xc:gray50 "$T/gray.png" || fail "no convert"
/usr/bin/convert -size 600x400 xc:red "$T/red.png" || fail "no convert"
F="$T/brush.qvphoto"
"$QV" compose --size 600x400 --layer "$T/gray.png" --layer "$T/red.png" --depth 8 --out "$F" >/dev/null ||
  fail "qvstack compose"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "edit: layer masks -|-" 60

# masks: the newest masks line; wait_masks TEST waits until it passes the shell test TEST on $M.
masks() { last_line "edit: layer masks " | sed 's/.*edit: layer masks //'; }
wait_masks() {
  wm_deadline=$(($(now_ms) + 30000))
  while :; do
    M=$(masks)
    eval "$1" && return 0
    kill -0 "$P" 2>/dev/null || fail "the program ended while waiting for the masks ($1)"
    [ "$(now_ms)" -lt "$wm_deadline" ] || fail "the masks are $M ($1 does not hold)"
    sleep 0.05
  done
}
# red_on SHOT Y X0 X1: the share (per mille) of red pixels on row Y between the columns X0 and X1.
red_on() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
y, x0, x1 = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
px = [im.getpixel((x, yy)) for x in range(x0, x1, 3) for yy in (y - 2, y, y + 2)]
print(sum(1 for r, g, b in px if r > 180 and g < 80 and b < 80) * 1000 // len(px))' "$@"
}
# shot_until NAME Y X0 X1 OP SHARE: retakes the screenshot NAME until the red share of row Y
# compares as asked (the preview is drawn after the change is traced), 20 s at most.
shot_until() {
  su_deadline=$(($(now_ms) + 20000))
  while :; do
    SHOT=$(screenshot "$1")
    SHARE=$(red_on "$SHOT" "$2" "$3" "$4")
    [ "$SHARE" "$5" "$6" ] && return 0
    [ "$(now_ms)" -lt "$su_deadline" ] || return 1
    sleep 0.2
  done
}
sleep 0.5
open_shot=$(screenshot edit_mask_brush_open)
# The photo's place on the screen: the red's extent across the middle row and down the middle column.
set -- $(/usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
red = lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80
w, h = im.size
xs = [x for x in range(w) if red(im.getpixel((x, h // 2)))]
mx = (min(xs) + max(xs)) // 2 if xs else 0
ys = [y for y in range(h) if xs and red(im.getpixel((mx, y)))]
print(min(xs), max(xs), min(ys), max(ys)) if xs and ys else print(0, 0, 0, 0)' "$open_shot")
X0=$1 X1=$2 Y0=$3 Y1=$4
[ "$X1" -gt $((X0 + 100)) ] && [ "$Y1" -gt $((Y0 + 100)) ] || fail "no red photo on the first screen ($*)"
MID=$(((Y0 + Y1) / 2))
ABOVE=$((Y0 + (Y1 - Y0) / 8))
A=$((X0 + (X1 - X0) / 5))
B=$((X1 - (X1 - X0) / 5))

pick_mask_brush
# The brush 80 photo pixels wide.
brush_bar_value maskBrushSize 80

# drag none FROM TO: a left drag along the middle row from the column FROM to TO in steps.
drag() {
  xdotool mousemove --sync "$2" "$MID" mousedown 1 || fail "xdotool"
  dg_x=$2
  while [ "$dg_x" -lt "$3" ]; do
    dg_x=$((dg_x + 12))
    xdotool mousemove --sync "$dg_x" "$MID" || fail "xdotool"
  done
  xdotool mouseup 1 || fail "xdotool"
}
drag none "$A" "$B"
wait_trace "edit: mask stroke out " 30
wait_trace "edit: history Mask Brush" 30
wait_masks '[ "${M#*|}" = "-" ] && [ "${M%|*}" != "-" ] && [ "${M%|*}" -lt 250 ] && [ "${M%|*}" -gt 150 ]'
shot_until edit_mask_brush_painted "$MID" $((A + 30)) $((B - 30)) -lt 50 ||
  fail "the stroke does not show the grey base ($SHARE)"
[ "$(red_on "$SHOT" "$ABOVE" $((A + 30)) $((B - 30)))" -gt 900 ] || fail "above the stroke the red is gone"
[ "$(red_on "$SHOT" "$MID" $((X0 + 5)) $((A - 50)))" -gt 900 ] || fail "left of the stroke the red is gone"
painted=${M%|*}

# The brush bar's Paint In, then a drag over the stroke's left half: a second step, the red back there.
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
C=$(((A + B) / 2))
drag none "$A" "$C"
wait_trace "edit: mask stroke in " 30
wait_masks '[ "${M%|*}" -gt '"$painted"' ]'
shot_until edit_mask_brush_restored "$MID" $((A + 30)) $((C - 30)) -gt 900 ||
  fail "the Alt stroke does not bring the red back ($SHARE)"
[ "$(red_on "$SHOT" "$MID" $((C + 40)) $((B - 30)))" -lt 50 ] || fail "the Alt stroke painted past its end"

# Ctrl+Z twice: the Alt stroke, then the first: no mask at all, the red whole again.
xdotool key ctrl+z || fail "xdotool"
wait_masks '[ "${M%|*}" = "'"$painted"'" ]'
xdotool key ctrl+z || fail "xdotool"
wait_masks '[ "$M" = "-|-" ]'
shot_until edit_mask_brush_undone "$MID" $((A + 30)) $((B - 30)) -gt 900 || fail "after the undos the red is not back ($SHARE)"

# Redo brings the first stroke back; the program closed (the layered photo saved) and started
# again on it shows the painted mask.
xdotool key ctrl+shift+z || fail "xdotool"
wait_masks '[ "${M%|*}" = "'"$painted"'" ]'
edit_closed
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_masks '[ "$M" = "'"$painted"'|-" ]'
shot_until edit_mask_brush_reopened "$MID" $((A + 30)) $((B - 30)) -lt 50 || fail "the reopened photo lost the stroke ($SHARE)"
stop TERM
