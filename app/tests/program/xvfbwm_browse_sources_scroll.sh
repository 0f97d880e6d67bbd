#!/bin/sh
# Under an X server with a window manager: sixty catalogued folders in Pictures make the "Catalog"
# pane taller than the side panel; the last of them opened from the grid (a click on the first
# cell, End, Return), the side panel scrolls so that the folder's selected row is on the screen.
# The screen is kept as <build>/screenshots/browse_sources_scroll.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
i=1
while [ "$i" -le 60 ]; do
  d="$P0/$(printf 'S%02d' "$i")"
  mkdir -p "$d" || fail "cannot make $d"
  "$QC" add "$d" >/dev/null || fail "qvcatalog add $d"
  i=$((i + 1))
done
last="$P0/S60"
coloured_photos "$last" 2 160x120
"$QC" add "$last" >/dev/null || fail "qvcatalog add $last"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_row catalog "$last"
grid_cell S01
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell of S01"
wait_trace "browse: selection 1 of" 30
xdotool key End || fail "xdotool End"
sleep 0.3
xdotool key Return || fail "xdotool Return"
wait_trace "browse: location 1 $last" 60
wait_trace "sources: selected row catalog" 60
# The selected row's rectangle, traced once the panel has scrolled, lies inside the window.
sel=$(grep -F "sources: selected row catalog" "$T/trace" | tail -n 1)
echo "$sel" | grep -qF " $last" || fail "the selected row is not $last: $sel"
y=$(echo "$sel" | awk '{ print $8 }')
h=$(echo "$sel" | awk '{ print $10 }')
screen_h=$(xdotool getdisplaygeometry | awk '{ print $2 }')
[ "$y" -ge 0 ] && [ $((y + h)) -le "$screen_h" ] || fail "the selected row is off the screen: $sel"
screenshot browse_sources_scroll >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
