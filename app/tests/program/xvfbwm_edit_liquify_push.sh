#!/bin/sh
# Under an X server with a window manager: a white 1200 x 800 photo with a black vertical line
# 2 px wide at x = 600 opened for editing; the Liquify group's Liquify Push made current
# ("edit: tool current 37", its bar of size and strength shown), one stroke from (600, 400) to (660, 400) with the default brush
# (250 px across): one "Liquify Push Stroke" step, and on the screen the line at the stroke's row
# lies 25-65 px (the photo's) right of 600 while at the top row it stays within 2 px of 600;
# Ctrl+Z puts the line back straight, Ctrl+Shift+Z warps it again, and the warp is kept through a
# reopen. Liquify Restore, its size typed into the bar, brushed over the stroke takes the warp most of
# the way back. The screens
# are kept as <build>/screenshots/edit_liquify_{open,pushed,undone,redone,reopened,restored}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/line.png"
/usr/bin/convert -size 1200x800 xc:white -fill black -draw "rectangle 599,0 600,799" "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
sx() { echo $((X0 + $1 * W / 1200)); }
sy() { echo $((Y0 + $1 * H / 800)); }

# line_at SHOT ROW: the line's centre (photo pixels) on the photo's row ROW of the screenshot SHOT.
line_at() {
  /usr/bin/python3 - "$1" "$X0" "$Y0" "$W" "$H" "$2" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('L')
x0, y0, w, h, row = (int(v) for v in sys.argv[2:7])
y = y0 + int((row + 0.5) * h / 800)
weight = total = 0.0
for x in range(x0, x0 + w):
    dark = max(0, 120 - shot.getpixel((x, y)))
    weight += dark
    total += dark * ((x - x0 + 0.5) * 1200.0 / w)
print("%.1f" % (total / weight if weight else -1))
PY
}
# line_check NAME ROW LOW HIGH: the line on ROW lies within [LOW, HIGH] (photo pixels) in a shot
# NAME taken again until it does, for 30 seconds; LINE its last place.
line_check() {
  lc_deadline=$(($(now_ms) + 30000))
  while :; do
    lc_shot=$(screenshot "$1") || exit 1
    LINE=$(line_at "$lc_shot" "$2") || fail "no line measured"
    awk -v v="$LINE" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }' && return 0
    [ "$(now_ms)" -lt "$lc_deadline" ] || fail "$1: the line on row $2 lies at $LINE, not within $3..$4"
    sleep 0.3
  done
}

line_check edit_liquify_open 400 598 602
echo "open: line at $LINE"

# liquify_pick N TOOL: the Liquify group's list opened from the tool well and its N-th entry picked.
liquify_pick() {
  wait_trace "edit: tool well Liquify " 60
  set -- "$1" $(grep -a "edit: tool well Liquify " "$T/trace" | tail -n 1 | sed 's/.*edit: tool well Liquify //')
  [ "$6" = enabled ] || fail "Liquify is $6 in the tool well"
  trace_mark
  xdotool mousemove --sync $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "tools: list shown Liquify PTlq:enabled PTlq:enabled PTlq:enabled" 30
  sleep 0.3
  trace_mark
  i=0
  while [ "$i" -lt "$1" ]; do
    xdotool key Down || fail "xdotool"
    i=$((i + 1))
  done
  xdotool key Return || fail "xdotool"
  wait_trace_after "$MARK" "edit: tool current 37" 30
}
# stroke X0 Y0 X1 Y1: a drag on the photo in ten steps.
stroke() {
  xdotool mousemove --sync "$(sx $1)" "$(sy $2)" mousedown 1 || fail "xdotool"
  k=1
  while [ "$k" -le 10 ]; do
    xdotool mousemove --sync "$(sx $(($1 + ($3 - $1) * k / 10)))" "$(sy $(($2 + ($4 - $2) * k / 10)))" || fail "xdotool"
    k=$((k + 1))
  done
  xdotool mouseup 1 || fail "xdotool"
  # The pointer off the photo, so that the brush's outline is not measured as the line.
  xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
}

liquify_pick 1
# Its bar: the brush's size at 250 and its strength at 100.
wait_trace "tools: bar PTlq shown" 30
wait_trace "edit: liquify bar liquifySize " 30
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
stroke 600 400 660 400
wait_trace_after "$MARK" "edit: retouch liquify_push " 30
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the stroke made more or less than one step"
line_check edit_liquify_pushed 400 625 665
echo "pushed: line at $LINE"
line_check edit_liquify_pushed 2 598 602
echo "pushed, top row: line at $LINE"

xdotool key ctrl+z || fail "xdotool"
line_check edit_liquify_undone 400 598 602
xdotool key ctrl+shift+z || fail "xdotool"
line_check edit_liquify_redone 400 625 665
pushed=$LINE

# Closed (the settings saved) and opened again: still warped.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key alt+F4 || fail "xdotool"
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close"
edit_started
line_check edit_liquify_reopened 400 625 665

# Liquify Restore brushed back and forth over the stroke's end takes the warp back towards the line.
liquify_pick 3
# A wider brush typed into the bar's Size.
click_traced "edit: liquify bar liquifySizeEdit"
xdotool key ctrl+a type 300 || fail "xdotool"
trace_mark
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify brush 300 100" 30
trace_mark
stroke 620 400 680 400
stroke 680 400 620 400
wait_trace_after "$MARK" "edit: history Liquify Restore Stroke" 30
line_check edit_liquify_restored 400 596 620
echo "restored: line at $LINE (pushed $pushed)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
