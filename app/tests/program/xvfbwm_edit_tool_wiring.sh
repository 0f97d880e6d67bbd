#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module; the Faces button
# makes the portrait brush, tool 34, current with the masking brush's bar ("tools: bar PTm2
# shown"), the Local group's adjustment brush tool 1, its adjustable gradient tool 2 with the mask
# bug's bar ("tools: bar PTb2 shown"); with the row shown, the well's pan-and-zoom button, clicked
# where the trace places it now, makes tool 9 current. The screens are kept as
# <build>/screenshots/edit_tool_wiring_{local,gradient,portrait,pan_zoom}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: tool well PTpz " 60
# well_click CODE: the well's button of CODE clicked where the trace placed it.
well_click() {
  set -- $(last_line "edit: tool well $1 " | sed "s/.*edit: tool well $1 //")
  [ "$5" = enabled ] || fail "the well's button is $5"
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}
well_click P2pb
wait_trace_after "$MARK" "edit: tool current 34" 30
wait_trace "tools: bar PTm2 shown" 30
sleep 0.5
screenshot edit_tool_wiring_portrait >/dev/null
row_pick Local P2ab 1
sleep 0.5
screenshot edit_tool_wiring_local >/dev/null
# The gradient's button in the row that stays shown under the well.
set -- $(last_line "tools: row Local 2 P2ag " | sed "s/.*tools: row Local 2 P2ag //")
[ "$5" = enabled ] || fail "P2ag is $5 in the Local row"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on P2ag"
wait_trace_after "$MARK" "edit: tool current 2" 30
wait_trace "tools: bar PTb2 shown" 30
sleep 0.5
screenshot edit_tool_wiring_gradient >/dev/null
# The well was laid out anew under the row: its places are traced again, and a click there lands.
well_click PTpz
wait_trace_after "$MARK" "edit: tool current 9" 30
sleep 0.5
screenshot edit_tool_wiring_pan_zoom >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
