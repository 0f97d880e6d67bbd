#!/bin/sh
# Under an X server with a window manager: a photo with two faces in its side file opened in the
# edit module; the Portrait tab's first search shows "Finding Faces..." and two face buttons with
# the faces' pictures; Add Face, then a box dragged on the photo, its corner dragged out (the
# corner's part under the pointer) and Return, is one history step "Change Face - Add Face" with
# the grown box and a third face button; the tool's panel says to adjust the face box and its Done,
# on a second Add Face with no box drawn, leaves the tool with no step. The screens are kept as
# <build>/screenshots/edit_add_face_{faces,panel,box,added,done}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/portrait.png"
/usr/bin/convert -size 800x600 'gradient:tan-navy' "$F" || fail "no convert"
echo '[{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140}]' >"$F.faces.json"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
sleep 0.5
click_traced "edit: tab Portrait"
wait_trace "edit: progress Finding Faces..." 30
wait_trace "edit: tab selected Portrait " 30
wait_trace "edit: add face button " 30
sleep 0.8
screenshot edit_add_face_faces >/dev/null
photo_rect
set -- $rect
# A face's rectangle a third of the way in, a fifth of the photo wide and high.
X0=$(($1 + $3 * 2 / 3)) Y0=$(($2 + $4 / 2)) X1=$(($1 + $3 * 13 / 15)) Y1=$(($2 + $4 * 7 / 10))
trace_mark
click_traced "edit: add face button"
wait_trace_after "$MARK" "edit: tool current 33" 30
wait_trace_after "$MARK" "so only the face is in the box" 30
last_line "edit: face panel " | grep -q "Please adjust the face box, so only the face is in the box$" ||
  fail "the panel does not say what to do: $(last_line "edit: face panel ")"
sleep 0.8
screenshot edit_add_face_panel >/dev/null
xdotool mousemove "$X0" "$Y0" mousedown 1 mousemove $(((X0 + X1) / 2)) $(((Y0 + Y1) / 2)) \
  mousemove "$X1" "$Y1" mouseup 1 || fail "xdotool drag"
wait_trace_after "$MARK" "edit: face box " 30
grep -aq "edit: history Change Face - Add Face" "$T/trace" && fail "the box was marked before Done"
# grip_drag X Y PART DX DY: the pointer brought onto the box's grip at X Y from inside the box (the
# trace names PART under it), then the grip dragged by DX DY in two moves; BOX is the
# newest traced box before, NOW the one after.
grip_drag() {
  BOX=$(last_line "edit: face box ")
  xdotool mousemove --sync $(($1 - 20)) $(($2 - 20)) || fail "xdotool"
  xdotool mousemove --sync "$1" "$2" || fail "xdotool"
  wait_trace_after "$MARK" "edit: face part $3" 30
  trace_mark
  xdotool mousemove --sync "$1" "$2" mousedown 1 mousemove --sync $(($1 + $4 / 2)) $(($2 + $5 / 2)) \
    mousemove --sync $(($1 + $4)) $(($2 + $5)) mouseup 1 || fail "xdotool drag of part $3"
  wait_trace_after "$MARK" "edit: face box " 30
  NOW=$(last_line "edit: face box ")
  echo "box: $BOX -> $NOW"
}
# Its bottom-right corner dragged 24 px out: the box grows from its top left.
grip_drag "$X1" "$Y1" 23 24 24
set -- $(echo "$BOX" | sed 's/.*edit: face box //') $(echo "$NOW" | sed 's/.*edit: face box //')
[ "$5" -eq "$1" ] && [ "$6" -eq "$2" ] && [ "$7" -gt "$3" ] && [ "$8" -gt "$4" ] ||
  fail "the corner drag did not grow the box from its corner: $BOX -> $NOW"
# Its right side's middle dragged 20 px further right (and 6 down): only the width grows.
grip_drag $((X1 + 24)) $(((Y0 + Y1 + 24) / 2)) 4 20 6
set -- $(echo "$BOX" | sed 's/.*edit: face box //') $(echo "$NOW" | sed 's/.*edit: face box //')
[ "$5" -eq "$1" ] && [ "$6" -eq "$2" ] && [ "$7" -gt "$3" ] && [ "$8" -eq "$4" ] ||
  fail "the side drag did not move the right side only: $BOX -> $NOW"
sleep 0.8
screenshot edit_add_face_box >/dev/null
# Return marks the face as it is boxed.
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: face marked $5 $6 $7 $8" 30
wait_trace_after "$MARK" "edit: history Change Face - Add Face" 30
# The tool is left once the face is marked.
wait_trace_after "$MARK" "edit: tool current 9" 30
sleep 0.8
screenshot edit_add_face_added >/dev/null

# Again, and Done on the panel: the tool is left, nothing is marked.
trace_mark
click_traced "edit: add face button"
wait_trace_after "$MARK" "edit: tool current 33" 30
wait_trace_after "$MARK" "so only the face is in the box" 30
set -- $(last_line "edit: face panel " | sed 's/.* done \([0-9-]*\) \([0-9-]*\) .*/\1 \2/')
[ $# -eq 2 ] || fail "no Done in the panel's trace"
xdotool mousemove "$1" "$2" click 1 || fail "xdotool click Done"
wait_trace_after "$MARK" "edit: tool current 9" 30
[ "$(grep -c "edit: history Change Face - Add Face" "$T/trace")" -eq 1 ] || fail "Done marked a face"
sleep 0.8
screenshot edit_add_face_done >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
