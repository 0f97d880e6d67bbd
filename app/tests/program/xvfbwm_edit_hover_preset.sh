#!/bin/sh
# Under an X server with a window manager: a preset "Bright" in the preset store (the settings of
# another raw brightened by an edit) and a plain raw opened in the edit module. The Presets tab of
# the left panel lists the preset; the pointer resting on its cell shows the photo brightened live
# without a history step, the pointer leaving the browser gives the plain photo back, and a click on
# the cell applies the preset as one step ("Replace Filter 'Bright'"). Each step's screen is kept in
# <build>/screenshots/edit_hover_preset_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_hover_preset_start

# The grid's place and its cells (NAME:X:Y:W:H in the grid) as last painted, the window laid out.
wait_trace "browser: preset grid " 60
deadline=$(($(now_ms) + 60000))
until last_line "browser: preset grid " | grep -q " cells .*Bright:"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Presets tab does not list Bright"
  sleep 0.05
done
line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
set -- $line
cell=$(echo "$line" | sed 's/.* cells //' | tr '|' '\n' | grep '^Bright:' | head -n 1 | tr ':' ' ')
set -- $1 $2 $(echo "$cell" | cut -d' ' -f2-)
CX=$(($1 + $3 + $5 / 2))
CY=$(($2 + $4 + $6 / 2))
history_steps() { count_lines "edit: history "; }
steps=$(history_steps)
# The pointer comes to rest on the cell: the photo shows the preset.
shown=$(count_lines "edit: preset preview bright-preset")
xdotool mousemove "$((CX - 4))" "$CY" mousemove "$CX" "$CY" || fail "xdotool"
wait_more "$shown" "edit: preset preview bright-preset" 30
until_mean edit_hover_preset_hover 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
[ "$(history_steps)" -eq "$steps" ] || fail "hovering the preset made a history step"

# Out of the browser, over the photo: the plain photo again.
ended=$(count_lines "edit: preset preview ended")
set -- $rect
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" || fail "xdotool"
wait_more "$ended" "edit: preset preview ended" 30
until_mean edit_hover_preset_left 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
[ "$(history_steps)" -eq "$steps" ] || fail "leaving the browser made a history step"

# A click on the cell applies the preset, one step.
xdotool mousemove "$CX" "$CY" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_hover_preset_applied 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
[ "$(history_steps)" -eq $((steps + 1)) ] || fail "the click made $(($(history_steps) - steps)) history steps"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
