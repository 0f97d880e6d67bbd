#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark dust spot near its top left
# corner, its Distortion set to the strongest barrel correction through hmdoc, opens in the edit
# module: the correction moves the spot on the screen away from where the photo recorded it. A
# Blemish Brush click where the spot shows heals it there (one "Blemish Stroke" step), and Ctrl+Z
# brings it back. Screens: <build>/screenshots/edit_retouch_distorted_{open,healed,undone}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/dusty.png"
# The spot recorded at (60, 45) of the 600 x 400 photo, radius 6.
/usr/bin/convert -size 400x600 "gradient:rgb(170,170,170)-rgb(110,110,110)" -rotate 90 \
  -fill "rgb(25,25,25)" -draw "circle 60,45 66,45" "$F" || fail "no convert"
"$HMDOC" edit-session "$F" --set RAWDecodeDistortionKey=1 --save settings >/dev/null || fail "hmdoc: the distortion"
edit_started
set -- $rect
# Where the correction shows the recorded point: the canvas point p whose p (1 - 0.1 d r^2) from
# the middle is the recorded point's offset (d = 1, r^2 over the corner's), on the screen.
shown=$(/usr/bin/python3 -c "
x, y, w, h = $1, $2, $3, $4
cx, cy = 300.0, 200.0
px, py = 60.0, 45.0
for _ in range(60):
    f = 1 - 0.1 * ((px - cx) ** 2 + (py - cy) ** 2) / (cx * cx + cy * cy)
    px, py = cx + (60 - cx) / f, cy + (45 - cy) / f
print(int(x + px * w / 600.0), int(y + py * h / 400.0), int(x + 60 * w / 600.0), int(y + 45 * h / 400.0))
") || fail "python"
set -- $shown
SX=$1 SY=$2 RX=$3 RY=$4
SPOT="$((SX - 1)) $((SY - 1)) 3 3"
spot=$(grey edit_retouch_distorted_open $SPOT) || exit 1
recorded=$(grey edit_retouch_distorted_open $((RX - 1)) $((RY - 1)) 3 3) || exit 1
near=$(grey edit_retouch_distorted_open $((SX + 30)) $((SY - 1)) 3 3) || exit 1
echo "spot shown at $SX,$SY: $spot (recorded place $RX,$RY: $recorded), beside it $near"
[ $((near - spot)) -gt 60 ] || fail "no dark spot where the correction shows it ($spot beside $near)"
[ $((recorded - spot)) -gt 60 ] || fail "the correction did not move the spot ($recorded at the recorded place)"

retouch_pick P2bl 16
retouch_size P2bl 40
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_blemish 1 points" 30
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
spot_until edit_retouch_distorted_healed above $((near - 20))
echo "healed: $LEVEL"
xdotool key ctrl+z || fail "xdotool"
spot_until edit_retouch_distorted_undone below $((spot + 25))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
