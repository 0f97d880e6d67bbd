#!/bin/sh
# Under an X server with a window manager: two catalogued folders are rows of the "Catalog" tab's
# pane; a click on the second opens it in the grid; a sub-folder made on disk while the program
# runs becomes a row under it; the sources tool then prints the same rows. The screen is kept as
# <build>/screenshots/browse_sources.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
QVSOURCES=${QVSOURCES:-$(dirname "$VINTREL")/../tools/qvsources/qvsources}
[ -x "$QVSOURCES" ] || fail "no $QVSOURCES (build qvsources)"
# The combined left tab: the catalogued folders' pane is shown beside the local drives at start.
start_shoots
source_row catalog "$B"
x=$X
y=$Y
screenshot browse_sources_before >/dev/null
xdotool mousemove --sync "$x" "$y" click 1 || fail "xdotool click on the row of $B"
wait_trace "browse: location 1 $B" 60
# A double click opens the row; a folder made on disk then becomes a row below it.
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1 || fail "xdotool double click on the row of $B"
wait_row catalog "$B/Day 1"
mkdir "$B/Day 2" || fail "cannot make Day 2"
wait_row catalog "$B/Day 2"
screenshot browse_sources >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
rows=$("$QVSOURCES" tree --catalog) || fail "qvsources tree --catalog"
echo "$rows" | grep -q '^row 0 .* Alpha ' || fail "qvsources lists no Alpha: $rows"
echo "$rows" | grep -q '^row 0 .* Beta ' || fail "qvsources lists no Beta: $rows"
echo "$rows" | grep -q '^row 1 .* Day 2 ' || fail "qvsources lists no Day 2: $rows"
