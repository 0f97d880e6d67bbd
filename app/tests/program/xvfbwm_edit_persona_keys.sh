#!/bin/sh
# Under an X server with a window manager: the local-adjustments and sky personalities' keys in
# the edit module. A raw opened from the browse grid; Ctrl+Alt+S selects the Sky tab and
# Ctrl+Alt+A the Local tab ("edit: tab selected NAME"); Ctrl+R goes back to Develop. The screens
# are kept as <build>/screenshots/edit_persona_{sky,local}.png.
. "$(dirname "$0")/lib.sh"
chart_to_edit 900x600
xdotool windowactivate --sync "$window" 2>/dev/null
for row in "ctrl+alt+s Sky sky" "ctrl+alt+a Local local" "ctrl+r Develop"; do
  set -- $row
  trace_mark
  xdotool key --clearmodifiers "$1" || fail "xdotool $1"
  wait_trace_after "$MARK" "edit: tab selected $2 " 60
  if [ -n "${3:-}" ]; then
    sleep 0.3
    screenshot "edit_persona_$3" >/dev/null
  fi
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
