#!/bin/sh
# Under an X server: a raw of a grid seen tilted (its verticals converging towards the top)
# opened in the edit module. In the "Transform" pane, 100 typed into the Vertical field corrects
# the tilt: the view's newest frame carries that input, the grid's verticals lie parallel on the
# screen and the picture narrows to black at the bottom corners; Edit > Undo (Ctrl+Z) takes it
# back. Screens: <build>/screenshots/develop_transform_{before,vertical,undone}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
F="$T/tilted.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill grid --keystone 0.5 >/dev/null ||
  fail "dnggen"
transform_pane_open "$F"
wait_trace "pane: edit verticalSlider " 30
scroll_to "pane: edit verticalSlider "
sleep 0.5
before=$(screenshot develop_transform_before)
box_centre "$(last_line "pane: edit verticalSlider ")" 5
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 100 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "PerspectiveTransformVerticalAmount 1 settled" 20
serial=$(input_serial "PerspectiveTransformVerticalAmount 1 settled")
[ -n "$serial" ] || fail "no input serial of the vertical perspective"
wait_input_painted "$serial"
sleep 0.5
after=$(screenshot develop_transform_vertical)
/usr/bin/python3 "$(dirname "$0")/verticals_parallel.py" "$before" "$after" $rect ||
  fail "the vertical perspective did not straighten the grid's verticals"
# Undo: the tilted grid again. The field keeps the keys until a click below the photo gives the
# view the focus.
set -- $rect
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 + 30))" click 1 || fail "xdotool"
sleep 0.3
painted=$(count_lines "view: painted generation")
xdotool key ctrl+z || fail "xdotool"
wait_more "$painted" "view: painted generation" 30
sleep 1
undone=$(screenshot develop_transform_undone)
/usr/bin/python3 "$(dirname "$0")/verticals_parallel.py" "$undone" "$after" $rect ||
  fail "after Undo the grid is not tilted as before"
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfbwm_develop_transform: ok"
