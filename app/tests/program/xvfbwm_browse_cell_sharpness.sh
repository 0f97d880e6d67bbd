#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: twelve textured
# 1800x1200 photos in the grid at its default cells, at the size slider's smallest cells and then
# at its largest; at each, every picture on the screen is as detailed as its photo shrunk to the
# picture's size (the previews follow the cells: made again, larger, when the cells grow).
# Screens in <build>/screenshots/browse_cell_sharpness_{default,left,right}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
textured_photos "$P0" 12 1800x1200
grid_shown

# sharp NAME: waits until every picture on the screen is sharp (cells_sharp.py); the screen is
# kept as browse_cell_sharpness_NAME.png.
sharp() {
  screen_right "browse_cell_sharpness_$1" /usr/bin/python3 "$(dirname "$0")/cells_sharp.py" "$T/shot.png" \
    "$T/places" 0.6 200
  echo "$1: pictures $(tail -n 1 "$T/check")"
}

sharp default
# The slider's two ends: the smallest cells, then the largest (the previews made again, larger).
slider_ends sharp
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
