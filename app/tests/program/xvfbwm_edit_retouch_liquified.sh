#!/bin/sh
# Under an X server with a window manager: a white 1200 x 800 photo with a black spot (radius 10) at
# (600, 400) opened for editing, the spot pushed right by one Liquify Push stroke; a Blemish Brush
# click where the pushed spot shows heals it there (one "Blemish Stroke" step), and Ctrl+Z brings
# it back where the push put it. Screens:
# <build>/screenshots/edit_retouch_liquified_{open,pushed,healed,undone}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/spot.png"
/usr/bin/convert -size 1200x800 xc:white -fill black -draw "circle 600,400 610,400" "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
sx() { echo $((X0 + $1 * W / 1200)); }
sy() { echo $((Y0 + $1 * H / 800)); }

# spot_at SHOT: the middle of the dark pixels (photo pixels, "X Y"), "-1 -1" without any.
spot_at() {
  /usr/bin/python3 - "$1" "$X0" "$Y0" "$W" "$H" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('L')
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
n = mx = my = 0
for y in range(y0, y0 + h):
    for x in range(x0, x0 + w):
        if shot.getpixel((x, y)) < 100:
            n += 1
            mx += (x - x0 + 0.5) * 1200.0 / w
            my += (y - y0 + 0.5) * 800.0 / h
print("%d %d" % (mx / n, my / n) if n > 3 else "-1 -1")
PY
}
# spot_check NAME LOW HIGH: retakes NAME until the spot's middle lies within [LOW, HIGH] across
# (LOW -1: until there is no spot), for 30 seconds; SPOT its last place.
spot_check() {
  sc_deadline=$(($(now_ms) + 30000))
  while :; do
    sc_shot=$(screenshot "$1") || exit 1
    SPOT=$(spot_at "$sc_shot") || fail "no spot measured"
    sc_x=${SPOT%% *}
    [ "$2" -lt 0 ] && [ "$sc_x" -lt 0 ] && return 0
    [ "$2" -ge 0 ] && [ "$sc_x" -ge "$2" ] && [ "$sc_x" -le "$3" ] && return 0
    [ "$(now_ms)" -lt "$sc_deadline" ] || fail "$1: the spot lies at $SPOT, not within $2..$3"
    sleep 0.3
  done
}
spot_check edit_retouch_liquified_open 595 605
liquify_pick 1
trace_mark
liquify_stroke 580 400 650 400
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
spot_check edit_retouch_liquified_pushed 615 680
pushed=$SPOT
echo "pushed: spot at $pushed"

retouch_pick P2bl 16
# A brush well wider than the spot, so that its soft rim leaves none of it.
retouch_size P2bl 90
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
set -- $pushed
xdotool mousemove --sync "$(sx "$1")" "$(sy "$2")" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_blemish 1 points" 30
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the click made more or less than one step"
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
spot_check edit_retouch_liquified_healed -1 -1
echo "healed: no spot left"
xdotool key ctrl+z || fail "xdotool"
spot_check edit_retouch_liquified_undone 615 680
echo "undone: spot at $SPOT"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
