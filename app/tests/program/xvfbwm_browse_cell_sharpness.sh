#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: twelve textured
# 1800x1200 photos in the grid at its default cells, at the size slider's largest cells and back at
# its smallest; at each, every picture on the screen is as detailed as its photo shrunk to the
# picture's size (the previews follow the cells: made again, larger, when the cells grow).
# Screens in <build>/screenshots/browse_cell_sharpness_{default,large,small}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
textured_photos "$P0" 12 1800x1200
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace " browse: control size-slider " 30
grid_cell p1.jpg

# sharp NAME: waits until every picture on the screen is sharp (cells_sharp.py); the screen is
# kept as browse_cell_sharpness_NAME.png.
sharp() {
  sh_deadline=$(($(now_ms) + 60000))
  while :; do
    import -window root "$T/shot.png" || fail "no screenshot"
    grep -a " browse: \(cell [0-9]\|grid columns\|first screen complete\)" "$T/trace" >"$T/places"
    /usr/bin/python3 "$(dirname "$0")/cells_sharp.py" "$T/shot.png" "$T/places" 0.6 200 >"$T/sharp" ||
      fail "cells_sharp.py"
    [ -n "$(head -n 1 "$T/sharp")" ] || break
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    if [ "$(now_ms)" -ge "$sh_deadline" ]; then
      mkdir -p "$SCREENSHOTS"
      cp "$T/shot.png" "$SCREENSHOTS/browse_cell_sharpness_$1_failed.png"
      fail "$1: $(head -n 1 "$T/sharp")"
    fi
    sleep 0.5
  done
  echo "$1: pictures $(tail -n 1 "$T/sharp")"
  mkdir -p "$SCREENSHOTS"
  cp "$T/shot.png" "$SCREENSHOTS/browse_cell_sharpness_$1.png"
}

sharp default
# The slider's two ends, each by clicks on its groove (a page step each) until it goes no further.
set -- $(grep -a " browse: control size-slider " "$T/trace" | tail -n 1)
sx=$5 sy=$(($6 + $8 / 2)) sw=$7
for end in "$((sx + sw - 3)):large" "$((sx + 2)):small"; do
  n=$(count_lines " browse: grid columns ")
  xdotool mousemove --sync "${end%%:*}" "$sy" click --repeat 12 --delay 150 1 || fail "xdotool clicks on the slider"
  wait_more "$n" " browse: grid columns " 30
  sharp "${end#*:}"
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
