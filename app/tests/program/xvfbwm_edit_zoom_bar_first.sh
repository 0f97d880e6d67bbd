#!/bin/sh
# Under an X server with a window manager: a photo opened in the edit module shows the View tool's
# zoom bar at once, before any tool is clicked; its "+" steps the zoom up to 100 %, and the stop
# box then shows "100%" whole (the box wider than the text by its arrow). The screens are kept as
# <build>/screenshots/edit_zoom_bar_{open,100}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 120 -resize 400%
trace_mark
wait_trace "tools: bar PTpz shown " 30
wait_trace "tools: bar PTpz zoomStop " 30
sleep 0.5
screenshot edit_zoom_bar_open >/dev/null
grep -a "edit: tool current " "$T/trace" | grep -qv "edit: tool current 9" && fail "another tool than View is current at open"
set -- $(last_line "tools: bar PTpz shown ")
[ "$#" -ge 9 ] && [ "$8" -gt 100 ] || fail "the zoom bar is not shown at open: $(last_line "tools: bar PTpz shown ")"

# "+" until the stop box says 100%.
n=0
until last_line "tools: bar PTpz zoomStop " | grep -q " text 100% "; do
  n=$((n + 1))
  [ "$n" -le 12 ] || fail "the zoom never reached 100 % ($(last_line "tools: bar PTpz zoomStop "))"
  shown=$(count_lines "tools: bar PTpz zoomStop ")
  click_traced "tools: bar PTpz zoomInStop"
  wait_more "$shown" "tools: bar PTpz zoomStop " 30
done
sleep 0.5
screenshot edit_zoom_bar_100 >/dev/null
# "... zoomStop X Y W H text 100% wide N": the box's width holds the text and an arrow of 12 pixels
# besides its frame and margins.
set -- $(last_line "tools: bar PTpz zoomStop " | sed 's/.*tools: bar PTpz zoomStop //')
echo "the stop box: $*"
[ "$3" -ge $(($8 + 12 + 12)) ] || fail "the stop box ($3 wide) cuts its text \"$6\" ($8 wide)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
