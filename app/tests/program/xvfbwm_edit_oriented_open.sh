#!/bin/sh
# Under an X server with a window manager: JPEGs stored 400 x 600 whose EXIF orientation turns them
# a quarter (6 clockwise, 8 the other way) open in the edit module upright: the photo's place on
# the screen is landscape (three wide for two high), and a red square and a blue corner drawn on
# the stored pixels are shown where the orientation puts them, the whole photo in view (nothing
# cut off at the frame's edge). The screens are kept as <build>/screenshots/oriented_open_N.png.
. "$(dirname "$0")/lib.sh"

# oriented_run ORIENTATION: the stored file made and opened; rect the photo's place.
oriented_run() {
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  F="$T/turned$1.jpg"
  # Stored: grey, a red square about (300, 200), a blue block at the top left.
  /usr/bin/convert -size 400x600 xc:'rgb(128,128,128)' -fill 'rgb(220,30,30)' -draw 'rectangle 280,180 320,220' \
    -fill 'rgb(30,30,220)' -draw 'rectangle 0,0 80,40' -type TrueColor "$F" || fail "no convert"
  exiftool -q -overwrite_original -Orientation#="$1" "$F" || fail "no exiftool"
  edit_started
  set -- $rect
  [ "$3" -gt "$4" ] || fail "the turned photo is shown standing ($rect), not upright"
  # Three wide for two high, within a pixel or two of the view's rounding.
  [ $(($3 * 2 - $4 * 3)) -le 6 ] && [ $(($4 * 3 - $3 * 2)) -le 6 ] ||
    fail "the turned photo's place $rect is not three wide for two high"
}

# A box of the shown photo at the share (PX, PY) of its width and height, 3 % of each a side.
at_share() { echo "$(($1 + $3 * $5 / 100)) $(($2 + $4 * $6 / 100)) $(($3 * 3 / 100 + 2)) $(($4 * 3 / 100 + 2))"; }

# oriented_check ORIENTATION RED_X RED_Y BLUE_X BLUE_Y WHERE: the photo opened in that
# orientation, the red square at the share (RED_X, RED_Y) of the shown photo and the blue block at
# (BLUE_X, BLUE_Y) (WHERE says which corner that is).
oriented_check() {
  oriented_run "$1"
  oc_shot=$(screenshot "oriented_open_$1") || exit 1
  red=$(box_colour "$oc_shot" $(at_share $rect "$2" "$3"))
  blue=$(box_colour "$oc_shot" $(at_share $rect "$4" "$5"))
  echo "$1: photo $rect, red square $red, blue corner $blue"
  echo "$red" | awk '{ exit !($1 > 170 && $3 < 90) }' || fail "no red square where orientation $1 puts it ($red)"
  echo "$blue" | awk '{ exit !($3 > 170 && $1 < 90) }' || fail "no blue corner at the $6 ($blue)"
}

# Orientation 6 (turned clockwise): stored (300, 200) shows at (399, 300) of 600 x 400, so at
# 66 % across and 75 % down; the stored top left shows at the top right.
oriented_check 6 66 75 96 5 "top right"
cleanup
# Orientation 8 (turned anticlockwise): stored (300, 200) shows at (200, 99), so at 33 % across
# and 25 % down; the stored top left shows at the bottom left.
oriented_check 8 33 25 2 93 "bottom left"
echo ok
