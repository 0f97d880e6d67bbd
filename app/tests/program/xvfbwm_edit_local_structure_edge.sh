#!/bin/sh
# Under an X server with a window manager: a photo of fine noise on its left and a flat grey field
# with a pure black bar on its right opened in the edit module; on the Local tab an adjustment
# added and its Structure typed as 100 coarsens the noise, while the grey beside the bar keeps the
# level of the grey far from it (no bright halo along the black). The screens are kept as
# <build>/screenshots/edit_local_structure_edge_{before,after}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/edge.png"
/usr/bin/convert -size 600x400 xc:gray40 \
  \( -size 200x400 xc:gray40 -attenuate 0.5 +noise Gaussian \) -geometry +0+0 -composite \
  -fill black -draw "rectangle 380,0 399,399" -colorspace Gray "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
set -- $rect
RX=$1 RY=$2 RW=$3 RH=$4

# strips SHOT: "NOISE BESIDE FAR": the spread of the noise, the mean grey just right of the bar
# (photo columns 401..416) and the mean grey far from it (columns 520..580), over the middle rows.
strips() {
  /usr/bin/python3 - "$1" "$RX" "$RY" "$RW" "$RH" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('L')
x, y, w, h = (int(v) for v in sys.argv[2:6])
def box(c0, c1):
    return shot.crop((x + w * c0 // 600, y + h // 4, x + w * c1 // 600, y + 3 * h // 4))
print(int(ImageStat.Stat(box(40, 160)).stddev[0]), int(ImageStat.Stat(box(401, 416)).mean[0]),
      int(ImageStat.Stat(box(520, 580)).mean[0]))
PY
}
type_into() {
  click_traced "$1"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 -- "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}

sleep 0.5
click_traced "edit: tab Local"
wait_trace "edit: tab selected Local " 30
wait_trace "edit: add adjustment button" 30
click_traced "edit: add adjustment button"
wait_trace "edit: history Add Adjustment" 30
wait_trace "pane: edit sliderClarity" 30
sleep 0.5
set -- $(strips "$(screenshot edit_local_structure_edge_before)")
NOISE0=$1 BESIDE0=$2 FAR0=$3
[ "$NOISE0" -ge 8 ] || fail "the photo shows no noise to work on (spread $NOISE0)"
[ $((BESIDE0 - FAR0)) -le 2 ] && [ $((FAR0 - BESIDE0)) -le 2 ] || fail "before: beside $BESIDE0, far $FAR0"

# Structure 100: the noise coarsened (the render is there), the grey beside the bar as the far grey.
type_into "pane: edit sliderClarity" "100"
wait_trace "edit: history " 30
deadline=$(($(now_ms) + 60000))
while :; do
  SHOT=$(screenshot edit_local_structure_edge_after) || exit 1
  set -- $(strips "$SHOT")
  [ "$1" -gt $((NOISE0 * 12 / 10)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the noise's spread stays at $1 (was $NOISE0)"
  sleep 0.2
done
echo "structure 100: noise $NOISE0 -> $1, beside the bar $BESIDE0 -> $2, far $FAR0 -> $3" >&2
[ $(($2 - $3)) -le 4 ] || fail "a bright halo beside the bar: $2 against $3 far from it"
[ $(($3 - $2)) -le 4 ] || fail "a dark halo beside the bar: $2 against $3 far from it"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
