#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module with the preset
# "Bright" (+1.5 EV) in the preset store; the Effects tab's Filters browser shows each filter's
# picture of the photo. Brightening the photo (Settings > Apply Preset > Bright) makes the filters'
# pictures anew from the brightened photo once the edit rests. The screens are kept as
# <build>/screenshots/edit_filters_follow_{before,after}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_filters_follow_start
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "window: left tab Filters " 30
click_traced "window: left tab Filters"
glow_cell
before=$(cell_level "$(screenshot edit_filters_follow_before)")

edit_title Settings
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "Apply Preset"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item "Apply Preset" Bright
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
# The pictures follow once the edit has rested (two seconds), on the same cell.
glow_brighter "$before" edit_filters_follow_after
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
