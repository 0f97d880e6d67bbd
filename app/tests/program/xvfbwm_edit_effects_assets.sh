#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Borders" added from the picker frames the photo with the program's first border at
# once (its edges dark); "Textures" added then shows the program's first texture at once (the photo
# drawn with a spread of levels). A 64 x 64 black-and-white checker, the only texture of a category
# of the user's extras, chosen in the category list at 100 % opacity in the normal mode draws the
# checker over the photo (correlation >= 0.9 with the checker stretched to the photo), and the
# rotate button turns it a quarter clockwise (correlation >= 0.9 with the checker turned); each
# change is one "edit: history" step.
# The screens are kept as <build>/screenshots/edit_effects_assets_{start,border,added,checker,rotated}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
CHECKS="$ZELK_HOME/.local/share/Zelk/Extras 2023/Textures/Checks"
mkdir -p "$CHECKS" || fail "no textures folder"
checker_png "$CHECKS/Checker.png"
grey_photo_edited

# spread SHOT: the deviation of the photo's grey levels (4 in from its edges) on SHOT.
spread() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
print(int(ImageStat.Stat(Image.open(sys.argv[1]).convert("L").crop((x + 4, y + 4, x + w - 4, y + h - 4))).stddev[0]))' \
    "$SCREENSHOTS/$1.png" $X0 $Y0 $W $H
}
# wait_correlation NAME TURNS PERCENT: screenshots NAME until the checker correlates by PERCENT, a
# minute at most; the last in CORR_NOW.
wait_correlation() {
  wc_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$1" >/dev/null
    CORR_NOW=$(checker_correlation "$SCREENSHOTS/$1.png" "$CHECKS/Checker.png" "$2") || exit 1
    [ "$CORR_NOW" -ge "$3" ] && return 0
    [ "$(now_ms)" -lt "$wc_deadline" ] || fail "$1: the checker turned $2 correlates by $CORR_NOW %, not $3 %"
    sleep 0.3
  done
}
# one_step_after STEPS TEXT: exactly one history step more than STEPS, its line "edit: history TEXT".
one_step_after() {
  wait_trace_after "$MARK" "edit: history $2" 30
  [ "$(count_lines "edit: history ")" -eq $(($1 + 1)) ] ||
    fail "$(($(count_lines "edit: history ") - $1)) history steps for $2"
}

screenshot edit_effects_assets_start >/dev/null
START=$(spread edit_effects_assets_start) || exit 1
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
# edge_grey SHOT: the mean grey of a strip 3 to 9 pixels in from the photo's left edge.
edge_grey() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
print(int(ImageStat.Stat(Image.open(sys.argv[1]).convert("L").crop((x + 3, y + h // 4, x + 9, y + 3 * h // 4))).mean[0]))' \
    "$SCREENSHOTS/$1.png" $X0 $Y0 $W $H
}
EDGE0=$(edge_grey edit_effects_assets_start) || exit 1
add_effect "borders" "Borders"
bd_deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_assets_border >/dev/null
  EDGE=$(edge_grey edit_effects_assets_border) || exit 1
  [ "$EDGE" -le 40 ] && break
  [ "$(now_ms)" -lt "$bd_deadline" ] || fail "the border as added leaves the photo's edge at grey $EDGE (from $EDGE0)"
  sleep 0.3
done
BORDERED=$(spread edit_effects_assets_border) || exit 1
echo "border: the edge's grey $EDGE0 -> $EDGE"
add_effect "textures" "Textures"
ad_deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_assets_added >/dev/null
  ADDED=$(spread edit_effects_assets_added) || exit 1
  [ "$ADDED" -ge $((BORDERED + 3)) ] && break
  [ "$(now_ms)" -lt "$ad_deadline" ] || fail "the texture as added spreads the photo's levels by $ADDED, from $BORDERED"
  sleep 0.3
done
echo "added: the photo's spread $START -> $BORDERED (the border) -> $ADDED"

pane_category_chosen Checks
typed_step opacitySlider 100 "Opacity"
wait_correlation edit_effects_assets_checker 0 90
echo "checker: correlation $CORR_NOW %"

steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button rotateCWButton"
one_step_after "$steps" "Rotate"
wait_correlation edit_effects_assets_rotated 1 90
echo "rotated: correlation $CORR_NOW %"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
