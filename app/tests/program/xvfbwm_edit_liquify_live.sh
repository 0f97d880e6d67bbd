#!/bin/sh
# Under an X server with a window manager: the white photo with a black line at x = 600 opened for
# editing, Liquify Push picked; a drag from (600, 400) to (660, 400) held down shows the line pushed
# right on the screen as it goes, before the button is let go, with no step yet; let go, it is one
# "Liquify Push Stroke" step and the line stays where the drag showed it. Screens:
# <build>/screenshots/edit_liquify_live_{held,released}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
liquify_pick 1
steps=$(grep -ac "edit: history " "$T/trace")
xdotool mousemove --sync "$(sx 600)" "$(sy 400)" mousedown 1 || fail "xdotool"
k=1
while [ "$k" -le 10 ]; do
  xdotool mousemove --sync "$(sx $((600 + 6 * k)))" "$(sy 400)" || fail "xdotool"
  k=$((k + 1))
done
# line_settled NAME ROW LOW HIGH: retakes NAME until two screens in a row agree on the line on ROW
# (within a pixel) and it lies within [LOW, HIGH], for a minute; LINE its place.
line_settled() {
  ls_deadline=$(($(now_ms) + 60000))
  ls_last=-100
  while :; do
    ls_shot=$(screenshot "$1") || exit 1
    LINE=$(line_at "$ls_shot" "$2") || fail "no line measured"
    awk -v v="$LINE" -v p="$ls_last" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v - p < 1 && p - v < 1 && v >= lo && v <= hi) }' &&
      return 0
    [ "$(now_ms)" -lt "$ls_deadline" ] || fail "$1: the line on row $2 lies at $LINE, not settled within $3..$4"
    ls_last=$LINE
    sleep 0.3
  done
}
# Held: the brush's outline is over the line's row, so the row is read a little above it, where
# the push has moved the line nearly as far.
line_settled edit_liquify_live_held 370 615 665
held=$LINE
echo "held: line at $held"
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "a step while the button is held"
trace_mark
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the stroke made more or less than one step"
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
line_settled edit_liquify_live_released 370 "$(awk -v v="$held" 'BEGIN { print v - 3 }')" "$(awk -v v="$held" 'BEGIN { print v + 3 }')"
echo "released: line at $LINE"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
