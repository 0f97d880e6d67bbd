#!/bin/sh
# Under an X server with a window manager: a double click on a raw's cell in the browse grid
# opens it in the edit module, its cached preview first (unless the render is ready before the
# view's first paint) and then its developed render; the quit that leaves the module stores the
# photo's settings record. The screens are kept as <build>/screenshots/browse_to_edit_{grid,edit}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
catalogue_tool
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/chart.dng" --size 1200x800 --fill chart >/dev/null ||
  fail "dnggen"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
# A double click edits the photo (rather than zooming into it).
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
cell=$(grep -a "browse: cell .*/chart.dng" "$T/trace" | tail -n 1)
[ -n "$cell" ] || fail "no cell of chart.dng in the trace: $(grep -a "browse: cell" "$T/trace")"
set -- $cell
# "<ms> browse: cell I X Y W H PATH": the cell's box on the screen.
x=$(($5 + $7 / 2))
y=$(($6 + $8 / 2))
screenshot browse_to_edit_grid >/dev/null
xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1 || fail "xdotool"
# The placeholder is drawn while the photo loads; a document ready before the view's first paint
# (a loaded machine building the edit panels) is drawn at once instead.
wait_trace "edit: document shown" 180
if grep -aq "edit: placeholder shown" "$T/trace"; then
  [ "$(trace_ms "edit: placeholder shown")" -le "$(trace_ms "edit: document shown")" ] ||
    fail "the placeholder was drawn after the document"
fi
sleep 0.5
shot=$(screenshot browse_to_edit_edit)
/usr/bin/python3 "$(dirname "$0")/chart_shown.py" "$shot" || fail "the edit module's preview does not show the chart"
grep -q "Edit chart.dng Load Time: " "$(log)" || fail "no load time in the log"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
