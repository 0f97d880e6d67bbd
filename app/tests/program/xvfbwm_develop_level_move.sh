#!/bin/sh
# Under an X server: a raw of a grid turned 5 degrees counter-clockwise opened in the edit module.
# In the "Transform" pane, with "10% Grid" chosen: the Level tool dragged along the turned lines
# levels them (one rotation step near -5 degrees); the Move tool dragged 100 points right and 50 up
# shows the grid while held and moves the picture with the mouse (black bands left and below);
# Ctrl+Z twice takes the move, then the level, back, one step each.
# Screens: <build>/screenshots/develop_level_move_{before,line,levelled,held,moved,unmoved,unlevelled}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
HERE=$(dirname "$0")
SRC=$(cd "$HERE/../../.." && pwd)
F="$T/turned.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill grid --turn 5 >/dev/null ||
  fail "dnggen"
check() { /usr/bin/python3 "$HERE/level_move_check.py" "$@"; }
# shot_until NAME PREDICATE: the screenshot NAME taken again until PREDICATE (a function reading the
# shot's path in $S) holds, 60 s at most, since a loaded machine paints late; prints the path (the
# last shot, for the checks after it, when the predicate never held).
shot_until() {
  end=$(($(date +%s) + 60))
  while :; do
    S=$(screenshot "$1")
    "$2" >/dev/null 2>&1 && break
    [ "$(date +%s)" -lt "$end" ] || break
    sleep 0.3
  done
  echo "$S"
}
levelled_shot() { a=$(check angle "$S" $rect) && [ "$(echo "$a" | awk '{ print ($1 >= -0.4 && $1 <= 0.4) }')" = 1 ]; }
held_shot() { check gridded "$S" $rect 100; }
moved_shot() { check moved "$S" $rect 100 50 && ! check gridded "$S" $rect 100; }
unmoved_shot() { ! check moved "$S" $rect 100 50 && levelled_shot; }
unlevelled_shot() { a=$(check angle "$S" $rect) && [ "$(echo "$a" | awk '{ print ($1 > 4 && $1 < 6) }')" = 1 ]; }
# newest_generation: the newest frame's generation the view painted so far.
newest_generation() {
  grep -a "view: painted generation" "$T/trace" | awk '{ for (i = 1; i <= NF; ++i) if ($i == "generation") print $(i + 1) }' |
    sort -n | tail -n 1
}
# wait_newer_frame GENERATION: waits for a painted frame of the photo newer than GENERATION.
wait_newer_frame() {
  wnf_deadline=$(($(now_ms) + 30000))
  while [ "$(grep -a "view: painted generation .* rect $rect\$" "$T/trace" |
            awk '{ for (i = 1; i <= NF; ++i) if ($i == "generation") print $(i + 1) }' | sort -n | tail -n 1)" \
          -le "$1" ] 2>/dev/null; do
    [ "$(now_ms)" -lt "$wnf_deadline" ] || fail "no frame newer than $1"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
}
transform_pane_open "$F"
wait_trace "pane: tool levelToolButton " 30
scroll_to "pane: combo gridOverlayComboBox "
sleep 0.5
# "10% Grid", the combo's second entry.
box_centre "$(last_line "pane: combo gridOverlayComboBox ")" 5
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
sleep 0.5
xdotool key Down Return || fail "xdotool"
wait_trace "pane: transform grid spacing 0.1" 20
scroll_to "pane: tool levelToolButton "
before=$(shot_until develop_level_move_before unlevelled_shot)
a=$(check angle "$before" $rect) || fail "no grid lines in the photo"
echo "lines before: $a degrees"
[ "$(echo "$a" | awk '{ print ($1 > 4 && $1 < 6) }')" = 1 ] || fail "the photo's lines are not turned 5 degrees ($a)"

# Level: a drag rising 5 degrees to the right across the middle of the photo.
box_centre "$(last_line "pane: tool levelToolButton ")" 5
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
set -- $rect
cx=$(($1 + $3 / 2))
cy=$(($2 + $4 / 2))
# 250 points each way: 249 across, 22 up (5.05 degrees).
xdotool mousemove "$((cx - 249))" "$((cy + 22))" mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove "$((cx - 249 + 498 * step / 10))" "$((cy + 22 - 44 * step / 10))" || fail "xdotool"
done
wait_trace "edit: level drag from" 20
line=$(screenshot develop_level_move_line)
xdotool mouseup 1 || fail "xdotool"
wait_trace "QVCoreFilterRotationTransform RotationAngle" 20
last_line "QVCoreFilterRotationTransform RotationAngle"
serial=$(input_serial "RotationAngle")
[ -n "$serial" ] || fail "no input serial of the rotation"
wait_input_painted "$serial"
levelled=$(shot_until develop_level_move_levelled levelled_shot)
a=$(check angle "$levelled" $rect) || fail "no grid lines after levelling"
echo "lines levelled: $a degrees"
[ "$(echo "$a" | awk '{ print ($1 >= -0.4 && $1 <= 0.4) }')" = 1 ] || fail "the Level tool did not level the lines ($a)"

# Move: 100 points right and 50 up, the grid shown while the button is held.
box_centre "$(last_line "pane: tool moveToolButton ")" 5
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
shown=$(count_lines "pane: transform grid on")
g=$(newest_generation)
xdotool mousemove "$cx" "$cy" mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5; do
  xdotool mousemove "$((cx + 20 * step))" "$((cy - 10 * step))" || fail "xdotool"
done
wait_more "$shown" "pane: transform grid on 0.1" 20
wait_newer_frame "$g"
held=$(shot_until develop_level_move_held held_shot)
check gridded "$held" $rect 100 || fail "no grid over the picture while Move is held"
g=$(newest_generation)
xdotool mouseup 1 || fail "xdotool"
wait_trace "pane: transform shift" 20
last_line "pane: transform shift"
wait_trace "pane: transform grid off" 20
wait_newer_frame "$g"
moved=$(shot_until develop_level_move_moved moved_shot)
check moved "$moved" $rect 100 50 || fail "the picture did not follow the move"
check gridded "$moved" $rect 100 && fail "the grid stayed after the move"
check moved "$levelled" $rect 100 50 && fail "the levelled picture already looked moved"

# Undo: the move, then the level, one step each. The view takes the keys after a click below it.
xdotool mousemove "$cx" "$(($2 + $4 + 30))" click 1 || fail "xdotool"
sleep 0.3
g=$(newest_generation)
xdotool key ctrl+z || fail "xdotool"
wait_newer_frame "$g"
unmoved=$(shot_until develop_level_move_unmoved unmoved_shot)
check moved "$unmoved" $rect 100 50 && fail "after one Undo the picture is still moved"
a=$(check angle "$unmoved" $rect) || fail "no grid lines after the first Undo"
[ "$(echo "$a" | awk '{ print ($1 >= -0.4 && $1 <= 0.4) }')" = 1 ] || fail "one Undo took the level too ($a)"
g=$(newest_generation)
xdotool key ctrl+z || fail "xdotool"
wait_newer_frame "$g"
unlevelled=$(shot_until develop_level_move_unlevelled unlevelled_shot)
a=$(check angle "$unlevelled" $rect) || fail "no grid lines after the second Undo"
echo "lines after two Undos: $a degrees"
[ "$(echo "$a" | awk '{ print ($1 > 4 && $1 < 6) }')" = 1 ] || fail "the second Undo did not take the level back ($a)"
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfbwm_develop_level_move: ok"
