#!/bin/sh
# Under an X server with a window manager: a file of two grey layers opened in the edit module; on
# the Effects tab Vignette added fits the whole canvas by itself (a layer of a layered document:
# its Fit to Canvas box comes up ticked, "pane: fit to canvas on"); the box clicked by hand is one
# step "Fit to Canvas Off" that unticks it and ends the automatic fit.
# The screens are kept as <build>/screenshots/edit_effects_fit_canvas_{added,clicked}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
for c in gray60 gray40; do /usr/bin/convert -size 600x400 "xc:$c" "$T/$c.png" || fail "no convert"; done
F="$T/layers.psd"
"$QV" compose --size 600x400 --layer "$T/gray60.png" --layer "$T/gray40.png:opacity=50" --depth 8 --out "$F" \
  >/dev/null || fail "qvstack compose"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
trace_mark
add_effect "vignette" "Vignette"
wait_trace_after "$MARK" "pane: fit to canvas on" 30
wait_trace "pane: widget cbFitToCanvas " 30
sleep 0.5
screenshot edit_effects_fit_canvas_added >/dev/null

steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: widget cbFitToCanvas"
wait_trace_after "$MARK" "edit: history Fit to Canvas Off" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the click made more than one step"
sleep 0.5
screenshot edit_effects_fit_canvas_clicked >/dev/null
echo "$(last_line "edit: history ")"
# A layered document with changes asks before it is closed: the program is ended without asking.
stop KILL
