#!/bin/sh
# Under an X server with a window manager: photos whose EXIF orientation turns or mirrors them open
# in the edit module as the browser shows them. JPEGs: stored 400 x 600 and tagged 6 (turned
# clockwise), 8 (the other way), 5 and 7 (turned and mirrored), or stored 600 x 400 and tagged 2
# (mirrored left to right) and 4 (top to bottom); the photo's place on the screen is landscape
# (three wide for two high) and a red square and a blue corner drawn on the stored pixels are shown
# where the orientation puts them, the whole photo in view (nothing cut off at the frame's edge).
# Raws: a DNG whose red rises left to right and blue top to bottom as stored, tagged 2, 4, 5 and 7,
# shows its red and blue rising the way the orientation turns them. The screens are kept as
# <build>/screenshots/oriented_open_N.png and oriented_open_raw_N.png.
. "$(dirname "$0")/lib.sh"

# landscape: the photo's place ($rect) three wide for two high, within a pixel or two of the
# view's rounding.
landscape() {
  set -- $rect
  [ "$3" -gt "$4" ] || fail "the photo is shown standing ($rect), not as its orientation puts it"
  [ $(($3 * 2 - $4 * 3)) -le 6 ] && [ $(($4 * 3 - $3 * 2)) -le 6 ] ||
    fail "the photo's place $rect is not three wide for two high"
}

# oriented_run ORIENTATION SIZE RED_RECT: the stored file made and opened; rect the photo's place.
oriented_run() {
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  F="$T/turned$1.jpg"
  # Stored: grey, a red square, a blue block at the top left.
  /usr/bin/convert -size "$2" xc:'rgb(128,128,128)' -fill 'rgb(220,30,30)' -draw "rectangle $3" \
    -fill 'rgb(30,30,220)' -draw 'rectangle 0,0 80,40' -type TrueColor "$F" || fail "no convert"
  exiftool -q -overwrite_original -Orientation#="$1" "$F" || fail "no exiftool"
  edit_started
  landscape
}

# A box of the shown photo at the share (PX, PY) of its width and height, 3 % of each a side.
at_share() { echo "$(($1 + $3 * $5 / 100)) $(($2 + $4 * $6 / 100)) $(($3 * 3 / 100 + 2)) $(($4 * 3 / 100 + 2))"; }

# oriented_check ORIENTATION SIZE RED_RECT RED_X RED_Y BLUE_X BLUE_Y WHERE: the photo opened in
# that orientation, the red square at the share (RED_X, RED_Y) of the shown photo and the blue
# block at (BLUE_X, BLUE_Y) (WHERE says which corner that is).
oriented_check() {
  oriented_run "$1" "$2" "$3"
  oc_shot=$(screenshot "oriented_open_$1") || exit 1
  red=$(box_colour "$oc_shot" $(at_share $rect "$4" "$5"))
  blue=$(box_colour "$oc_shot" $(at_share $rect "$6" "$7"))
  echo "$1: photo $rect, red square $red, blue corner $blue"
  echo "$red" | awk '{ exit !($1 > 170 && $3 < 90) }' || fail "no red square where orientation $1 puts it ($red)"
  echo "$blue" | awk '{ exit !($3 > 170 && $1 < 90) }' || fail "no blue corner at the $8 ($blue)"
  cleanup
}

# Stored 400 x 600, the red square about (300, 200).
STANDING="400x600"
RED_STANDING="280,180 320,220"
# Orientation 6 (turned clockwise): stored (300, 200) shows at (399, 300) of 600 x 400, so at
# 66 % across and 75 % down; the stored top left shows at the top right.
oriented_check 6 $STANDING "$RED_STANDING" 66 75 96 5 "top right"
# Orientation 8 (turned anticlockwise): stored (300, 200) shows at (200, 99), so at 33 % across
# and 25 % down; the stored top left shows at the bottom left.
oriented_check 8 $STANDING "$RED_STANDING" 33 25 2 93 "bottom left"
# Orientation 5 (the axes swapped: turned and mirrored): stored (300, 200) shows at (200, 300),
# 33 % across and 75 % down; the stored top left stays at the top left.
oriented_check 5 $STANDING "$RED_STANDING" 33 75 2 5 "top left"
# Orientation 7 (the other diagonal): stored (300, 200) shows at (399, 99), 66 % across and 25 %
# down; the stored top left shows at the bottom right.
oriented_check 7 $STANDING "$RED_STANDING" 66 25 96 93 "bottom right"
# Stored 600 x 400, the red square about (400, 100).
LYING="600x400"
RED_LYING="380,80 420,120"
# Orientation 2 (mirrored left to right): stored (400, 100) shows at (199, 100), 33 % across and
# 25 % down; the stored top left shows at the top right.
oriented_check 2 $LYING "$RED_LYING" 33 25 96 5 "top right"
# Orientation 4 (mirrored top to bottom): stored (400, 100) shows at (400, 299), 66 % across and
# 75 % down; the stored top left shows at the bottom left.
oriented_check 4 $LYING "$RED_LYING" 66 75 2 93 "bottom left"

# raw_check ORIENTATION SIZE RED_FROM RED_TO BLUE_FROM BLUE_TO: a raw stored at SIZE whose red
# rises left to right and blue top to bottom, tagged ORIENTATION (its preview the same picture),
# opened; on the screen red is weaker at the share RED_FROM ("X Y") of the photo than at RED_TO,
# and blue weaker at BLUE_FROM than at BLUE_TO.
raw_check() {
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  F="$T/mirrored$1.dng"
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size "$2" --fill gradient --neutral 1,1,1 --orientation "$1" \
    --preview developed:0 >/dev/null || fail "dnggen"
  # Once the raw's own render is shown: its place the latest of the largest painted (the
  # placeholder of the browser's picture, painted first, may be as large).
  edit_started
  rect=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' |
    sort -s -n -k1,1 | tail -n 1 | cut -d' ' -f2-)
  landscape
  rc_shot=$(screenshot "oriented_open_raw_$1") || exit 1
  rc_o=$1
  r0=$(box_colour "$rc_shot" $(at_share $rect $3) | cut -d' ' -f1)
  r1=$(box_colour "$rc_shot" $(at_share $rect $4) | cut -d' ' -f1)
  b0=$(box_colour "$rc_shot" $(at_share $rect $5) | cut -d' ' -f3)
  b1=$(box_colour "$rc_shot" $(at_share $rect $6) | cut -d' ' -f3)
  echo "raw $rc_o: photo $rect, red $r0 -> $r1, blue $b0 -> $b1"
  [ $((r1 - r0)) -gt 40 ] || fail "raw $rc_o: red does not rise from ($3) to ($4) of the photo ($r0 -> $r1)"
  [ $((b1 - b0)) -gt 40 ] || fail "raw $rc_o: blue does not rise from ($5) to ($6) of the photo ($b0 -> $b1)"
  cleanup
}

# Orientation 2: red rises right to left, blue top to bottom.
raw_check 2 600x400 "85 48" "10 48" "48 8" "48 88"
# Orientation 4: red rises left to right, blue bottom to top.
raw_check 4 600x400 "10 48" "85 48" "48 88" "48 8"
# Orientation 5 (stored standing): red rises top to bottom, blue left to right.
raw_check 5 400x600 "48 8" "48 88" "10 48" "85 48"
# Orientation 7: red rises bottom to top, blue right to left.
raw_check 7 400x600 "48 88" "48 8" "85 48" "10 48"
echo ok
