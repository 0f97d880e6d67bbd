#!/bin/sh
# Under an X server with a window manager: a photo with one face in its side file opened in the
# edit module; the Portrait tab shows the face's pane with its not-available line and "Auto Off";
# 80 typed into Retouching is one settled change; "Auto" applies the default style ("Auto On",
# "Default"); the Eyes switch starts the face tool: a click on the face's left half places that
# eye's centre, the pointer over it is that eye's part, a drag moves it, and Return adds the one
# eye as the step "Place Eye"; the mouth tool's two clicks add the mouth as "Place Mouth", and
# Ctrl+Z takes it back. The screens are kept as
# <build>/screenshots/develop_portrait_{pane,auto,eye,eye_moved,mouth}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/portrait.png"
/usr/bin/convert -size 800x600 'gradient:tan-navy' "$F" || fail "no convert"
echo '[{"x":300,"y":150,"w":200,"h":240}]' >"$F.faces.json"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
sleep 0.5
click_traced "edit: tab Portrait"
wait_trace "edit: tab selected Portrait " 30
wait_trace "pane: portrait auto Auto Off" 30
wait_trace "pane: button btnAutoStyle " 30
wait_trace "pane: edit amountSlider " 30
sleep 0.8
screenshot develop_portrait_pane >/dev/null
# Retouching 80: one settled change.
box_centre "$(last_line "pane: edit amountSlider ")" 5
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 80 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "PortraitEnhancerAmount 0.8 settled" 20
# "Auto": the default style as one step.
trace_mark
click_traced "pane: button btnAutoStyle"
wait_trace_after "$MARK" "pane: portrait auto Auto On" 20
sleep 0.5
screenshot develop_portrait_auto >/dev/null
# Eyes on with no eye placed: the face tool; a click left of the face's middle places that eye.
trace_mark
click_traced "pane: button eyesCheckBox"
wait_trace_after "$MARK" "edit: tool current 33" 20
photo_rect
set -- $rect
PX=$1 PY=$2 PW=$3 PH=$4
X=$((PX + PW * 350 / 800)) Y=$((PY + PH * 230 / 600))
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click on the face"
wait_trace_after "$MARK" "edit: face point EyeEnhancerLeftCenter" 20
grep -aq "edit: face step" "$T/trace" && fail "one eye made a step before Done"
# Off the eye and back onto it: the left eye's part (its cursor).
trace_mark
xdotool mousemove --sync $((X + 40)) "$Y" || fail "xdotool"
xdotool mousemove --sync $((X + 2)) $((Y - 2)) || fail "xdotool"
wait_trace_after "$MARK" "edit: face part 18" 20
sleep 0.5
screenshot develop_portrait_eye >/dev/null
# Dragged 16 px right, the centre follows.
before=$(last_line "edit: face point EyeEnhancerLeftCenter" | awk '{ print $(NF - 1) }')
trace_mark
xdotool mousemove --sync "$X" "$Y" mousedown 1 || fail "xdotool"
for step in 4 8 12 16; do xdotool mousemove --sync $((X + step)) "$Y" || fail "xdotool"; done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: face point EyeEnhancerLeftCenter" 20
after=$(last_line "edit: face point EyeEnhancerLeftCenter" | awk '{ print $(NF - 1) }')
echo "left eye x $before -> $after"
[ $((after - before)) -ge $((16 * 800 / PW - 3)) ] || fail "the drag moved the eye from $before to $after"
sleep 0.5
screenshot develop_portrait_eye_moved >/dev/null
# Return is Done: the one eye added as one step, the tool left.
trace_mark
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: face step Place Eye" 20
wait_trace_after "$MARK" "edit: tool current 9" 20
# The mouth: two corners, one step.
sleep 0.5
trace_mark
click_traced "pane: button mouthToolButton"
wait_trace_after "$MARK" "edit: tool current 33" 20
xdotool mousemove --sync $((PX + PW * 370 / 800)) $((PY + PH * 330 / 600)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: face point MouthEnhancerLeft" 20
xdotool mousemove --sync $((PX + PW * 430 / 800)) $((PY + PH * 330 / 600)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: face step Place Mouth" 20
wait_trace_after "$MARK" "edit: tool current 9" 20
sleep 0.5
screenshot develop_portrait_mouth >/dev/null
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Place Mouth" 20
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
