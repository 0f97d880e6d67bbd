#!/bin/sh
# Under an X server: a raw of a grid seen tilted (its upright lines converging towards the top)
# opened in the edit module. In the "Transform" pane the Keystone tool shows its four corner
# handles on the picture's corners; the two top corners dragged inwards onto the grid lines that
# end in the bottom corners, then Return (the tool's Apply), make the upright lines parallel as
# one step; Ctrl+Z takes it back.
# Screens: <build>/screenshots/develop_keystone_{before,handles,placed,applied,undone}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
HERE=$(dirname "$0")
SRC=$(cd "$HERE/../../.." && pwd)
F="$T/tilted.dng"
# At --keystone 0.5 the grid line through a bottom corner meets the top edge a third of the width in.
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill grid --keystone 0.5 >/dev/null ||
  fail "dnggen"
spread() { /usr/bin/python3 "$HERE/keystone_check.py" spread "$1" $rect; }
newest_generation() {
  grep -a "view: painted generation .* rect $rect\$" "$T/trace" |
    awk '{ for (i = 1; i <= NF; ++i) if ($i == "generation") print $(i + 1) }' | sort -n | tail -n 1
}
wait_newer_frame() {
  wnf_deadline=$(($(now_ms) + 30000))
  while [ "$(newest_generation)" -le "$1" ] 2>/dev/null; do
    [ "$(now_ms)" -lt "$wnf_deadline" ] || fail "no frame newer than $1"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
}
# drag FROM_X FROM_Y TO_X TO_Y: a left-button drag in ten steps.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1 || fail "xdotool"
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove "$(($1 + ($3 - $1) * step / 10))" "$(($2 + ($4 - $2) * step / 10))" || fail "xdotool"
  done
  xdotool mouseup 1 || fail "xdotool"
}
transform_pane_open "$F"
wait_trace "pane: tool keystoneToolButton " 30
scroll_to "pane: tool keystoneToolButton "
sleep 0.5
before=$(screenshot develop_keystone_before)
s=$(spread "$before") || fail "no grid lines in the photo"
echo "spacing top / bottom before: $s"
[ "$(echo "$s" | awk '{ print ($1 < 0.75) }')" = 1 ] || fail "the photo's lines do not converge ($s)"

box_centre "$(last_line "pane: tool keystoneToolButton ")" 5
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "pane: transform keystone on" 20
wait_trace "edit: tool current 30" 20
sleep 0.5
handles=$(screenshot develop_keystone_handles)
set -- $rect
# The top corners a third of the width inwards.
drag "$1" "$2" "$(($1 + $3 / 3))" "$2"
wait_trace "edit: keystone corners" 20
drag "$(($1 + $3 - 1))" "$2" "$(($1 + $3 - $3 / 3))" "$2"
wait_more 1 "edit: keystone corners" 20
last_line "edit: keystone corners"
last_line "edit: keystone corners" | grep -q " ok$" || fail "the corners were refused"
sleep 0.5
placed=$(screenshot develop_keystone_placed)
g=$(newest_generation)
xdotool key Return || fail "xdotool"
wait_trace "pane: transform keystone applied" 20
last_line "pane: transform keystone applied"
wait_newer_frame "$g"
sleep 1
applied=$(screenshot develop_keystone_applied)
s=$(spread "$applied") || fail "no grid lines after the keystone"
echo "spacing top / bottom applied: $s"
[ "$(echo "$s" | awk '{ print ($1 > 0.95 && $1 < 1.05) }')" = 1 ] || fail "the keystone did not make the lines parallel ($s)"

# Undo: the view takes the keys after a click below it.
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 + 30))" click 1 || fail "xdotool"
sleep 0.3
g=$(newest_generation)
xdotool key ctrl+z || fail "xdotool"
wait_newer_frame "$g"
sleep 1
undone=$(screenshot develop_keystone_undone)
s=$(spread "$undone") || fail "no grid lines after Undo"
echo "spacing top / bottom after Undo: $s"
[ "$(echo "$s" | awk '{ print ($1 < 0.75) }')" = 1 ] || fail "Undo did not take the keystone back ($s)"
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfbwm_develop_keystone: ok"
