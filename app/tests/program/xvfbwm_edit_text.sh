#!/bin/sh
# Under an X server with a window manager: a catalogued black 1200 x 800 photo opened from the
# browse grid in the edit module, the tool well's Text clicked, a click on the photo opens a box,
# "Hello" typed, the bar's size set to 96, its colour to yellow, the background filled with a
# colour picked from the photo, Done commits it: one "Text
# Added" step and the screen shows yellow text inside the box and nothing outside it. A drag of
# the box's body by (100, 50) moves it so as one "Text Move" step; Duplicate from its context menu
# and the Delete key are a step each; Ctrl+Z four times leaves the photo black again, Ctrl+Shift+Z
# twice brings the text back, and after the edit module's Done the
# photo's grid cell shows it. The screens are kept as
# <build>/screenshots/edit_text_{typed,typing,added,moved,duplicated,undone,cell}.png.
. "$(dirname "$0")/lib.sh"
black_in_edit
# yellow_count SHOT X Y W H [LEAST]: the number of yellow pixels (red and green LEAST, 250 unless
# given, or more, blue below 100) inside the box, and inside the photo's rectangle (PX PY PW PH)
# but outside the box.
yellow_count() {
  /usr/bin/python3 - "$1" "$2" "$3" "$4" "$5" "$PX" "$PY" "$PW" "$PH" "${6:-250}" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h, px, py, pw, ph, least = (int(v) for v in sys.argv[2:11])
inside = outside = 0
pixels = shot.load()
for j in range(max(py, 0), min(py + ph, shot.height)):
    for i in range(max(px, 0), min(px + pw, shot.width)):
        r, g, b = pixels[i, j]
        if r >= least and g >= least and b < 100:
            if x <= i < x + w and y <= j < y + h:
                inside += 1
            else:
                outside += 1
print(inside, outside)
PY
}
# box_of WHAT: BX BY BW BH, the box on the screen at the last "edit: text WHAT" line.
box_of() {
  set -- $(last_line "edit: text $1 " | sed 's/.* screen //')
  BX=$1 BY=$2 BW=$3 BH=$4
}

tool_well_clicked PTte
wait_trace_after "$MARK" "edit: tool current 36" 30
wait_trace_after "$MARK" "edit: text begin " 30
# A click a third of the way into the photo opens a box there, its "Text" selected.
trace_mark
xdotool mousemove --sync $((PX + PW / 3)) $((PY + PH / 3)) click 1 || fail "xdotool click on the photo"
wait_trace_after "$MARK" "edit: text edit " 30
box_of edit
[ "$BW" -gt 50 ] && [ "$BH" -gt 50 ] || fail "the box on the screen is $BW x $BH"
xdotool type --delay 40 Hello || fail "xdotool type"
sleep 0.5
screenshot edit_text_typed >/dev/null
# The size field: 96 points.
wait_trace "edit: text size field " 30
box_centre "$(last_line "edit: text size field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the size field"
xdotool key ctrl+a || fail "xdotool ctrl+a"
xdotool type --delay 20 96 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
sleep 1
screenshot edit_text_sized >/dev/null
wait_trace_after "$MARK" "edit: text format " 30
# The colour button's menu: White, Black, Red, Yellow.
box_centre "$(last_line "edit: text colour button ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the colour button"
sleep 0.5
xdotool key Down Down Down Down Return || fail "xdotool menu keys"
wait_trace_after "$MARK" "edit: text format " 30
# The background filled, its colour picked from the photo beside the box (black): typing goes on.
box_centre "$(last_line "edit: text background check ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Fill"
wait_trace_after "$MARK" "edit: text format " 30
box_centre "$(last_line "edit: text background dropper button ")" 7
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Pick"
sleep 0.3
trace_mark
xdotool mousemove --sync $((PX + 20)) $((PY + 20)) click 1 || fail "xdotool click with the dropper"
wait_trace_after "$MARK" "edit: text format " 30
sleep 0.5
screenshot edit_text_typing >/dev/null
[ "$(count_lines "edit: text committed ")" -eq 0 ] || fail "the dropper's click ended the typing"
box_centre "$(last_line "edit: text done button ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Done"
wait_trace_after "$MARK" "edit: history Text Added" 30
wait_trace_after "$MARK" "edit: text committed " 30
[ "$(count_lines "edit: history Text")" -eq 1 ] || fail "not one text step: $(grep -a 'edit: history Text' "$T/trace")"
sleep 1.5
shot=$(screenshot edit_text_added)
set -- $(yellow_count "$shot" "$BX" "$BY" "$BW" "$BH")
echo "added: $1 yellow pixels inside the box, $2 outside"
[ "$1" -ge 500 ] || fail "only $1 yellow pixels inside the box"
[ "$2" -eq 0 ] || fail "$2 yellow pixels outside the box"
FX=$BX FY=$BY
# The body dragged by (100, 50): one "Text Move".
trace_mark
crop_drag $((BX + 10)) $((BY + BH / 2)) $((BX + 110)) $((BY + BH / 2 + 50))
wait_trace_after "$MARK" "edit: history Text Move" 30
wait_trace_after "$MARK" "edit: text moved " 30
box_of moved
[ $((BX - FX)) -ge 98 ] && [ $((BX - FX)) -le 102 ] && [ $((BY - FY)) -ge 48 ] && [ $((BY - FY)) -le 52 ] ||
  fail "the box moved by $((BX - FX)) $((BY - FY))"
# Deselected (Escape), so the frame is not in the way.
xdotool key Escape || fail "xdotool Escape"
sleep 1.5
shot=$(screenshot edit_text_moved)
set -- $(yellow_count "$shot" "$BX" "$BY" "$BW" "$BH")
echo "moved: $1 yellow pixels inside the box, $2 outside"
[ "$1" -ge 500 ] || fail "only $1 yellow pixels inside the moved box"
[ "$2" -eq 0 ] || fail "$2 yellow pixels outside the moved box"
[ "$(count_lines "edit: history Text")" -eq 2 ] || fail "not two text steps: $(grep -a 'edit: history Text' "$T/trace")"
# The box's context menu (a right click on it): Duplicate, the copy selected; Delete takes it away.
trace_mark
xdotool mousemove --sync $((BX + 10)) $((BY + BH / 2)) click 3 || fail "xdotool right click on the box"
sleep 0.5
xdotool key Down Down Return || fail "xdotool menu keys"
wait_trace_after "$MARK" "edit: history Text Duplicated" 30
sleep 1
screenshot edit_text_duplicated >/dev/null
trace_mark
xdotool key Delete || fail "xdotool Delete"
wait_trace_after "$MARK" "edit: history Text Deleted" 30
# Ctrl+Z four times: the copy back, then gone, the move and the box taken back: the photo black again.
for step in 1 2 3 4; do
  xdotool key ctrl+z || fail "xdotool ctrl+z"
  sleep 0.5
done
sleep 1.5
shot=$(screenshot edit_text_undone)
set -- $(yellow_count "$shot" "$BX" "$BY" "$BW" "$BH")
[ "$1" -eq 0 ] && [ "$2" -eq 0 ] || fail "after two undos $1 + $2 yellow pixels are left"
# Ctrl+Shift+Z twice: the text where it was moved to; the module's Done: the grid's cell shows it.
xdotool key ctrl+shift+z || fail "xdotool ctrl+shift+z"
sleep 0.5
xdotool key ctrl+shift+z || fail "xdotool ctrl+shift+z"
sleep 2
set -- $(yellow_count "$(screenshot edit_text_redone)" "$BX" "$BY" "$BW" "$BH")
[ "$1" -ge 500 ] || fail "after two redos only $1 yellow pixels inside the box"
done_clicked
sleep 1
deadline=$(($(now_ms) + 20000))
while :; do
  shot=$(screenshot edit_text_cell)
  c_line=$(grep -aE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/black.png" "$T/trace" | tail -n 1)
  set -- $c_line
  PX=$5 PY=$6 PW=$7 PH=$8
  # The cell's picture is small: its letters' strokes are a pixel or two, never quite full yellow.
  set -- $(yellow_count "$shot" "$PX" "$PY" "$PW" "$PH" 150)
  [ "$1" -ge 20 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the grid cell of black.png shows $1 yellow pixels"
  sleep 0.5
done
echo "grid cell: $1 yellow pixels"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
