#!/bin/sh
# Under an X server with a window manager: the local-adjustments and sky personalities' keys in
# the edit module. A raw opened from the browse grid; Ctrl+Alt+S selects the Sky tab and
# Ctrl+Alt+A the Local tab ("edit: tab selected NAME"); Ctrl+R goes back to Develop. The screens
# are kept as <build>/screenshots/edit_persona_{sky,local}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
catalogue_tool
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/chart.dng" --size 900x600 --fill chart >/dev/null ||
  fail "dnggen"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
cell=$(grep -a "browse: cell .*/chart.dng" "$T/trace" | tail -n 1)
[ -n "$cell" ] || fail "no cell of chart.dng in the trace"
set -- $cell
xdotool mousemove "$(($5 + $7 / 2))" "$(($6 + $8 / 2))" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: document shown" 180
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
