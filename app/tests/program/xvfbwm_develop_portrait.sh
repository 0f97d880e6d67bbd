#!/bin/sh
# Under an X server with a window manager: a photo with one face in its side file opened in the
# edit module; the Portrait tab shows the face's pane with its not-available line and "Auto Off";
# 80 typed into Retouching is one settled change; "Auto" applies the default style ("Auto On",
# "Default"); the Eyes switch starts the face tool, and a click on the face's left half places
# that eye as one step "Place Eye". The screens are kept as
# <build>/screenshots/develop_portrait_{pane,auto,eye}.png.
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
X=$(($1 + $3 * 350 / 800)) Y=$(($2 + $4 * 230 / 600))
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click on the face"
wait_trace_after "$MARK" "edit: face feature EyeEnhancerLeftEnabled" 20
wait_trace_after "$MARK" "pane: portrait step Place Eye" 20
sleep 0.5
screenshot develop_portrait_eye >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
