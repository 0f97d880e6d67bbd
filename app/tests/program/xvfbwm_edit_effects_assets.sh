#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Borders" added from the picker frames the photo with the program's first border at
# once (its edges dark), and its "Instant" style button makes it a cream border (the edges light)
# as one step; its Fit Image row shows the photo smaller in a white mat as one step, undone by
# Ctrl+Z; "Textures" added then shows the program's first texture at once (the photo
# drawn with a spread of levels). A 64 x 64 black-and-white checker, the only texture of a category
# of the user's extras, chosen in the category list at 100 % opacity in the normal mode draws the
# checker over the photo (correlation >= 0.9 with the checker stretched to the photo), and the
# rotate button turns it a quarter clockwise (correlation >= 0.9 with the checker turned); each
# change is one "edit: history" step. Then on the Textures pane: the category list opened and walked
# up to a program category shows that category's texture while the list is open (the checker gone)
# and Escape brings the checker back with no step; Invert draws the checker inverted (correlation
# <= -90); Colorize warms the photo with its colour; the colour dropper and a click on a dark square
# of the photo take that square's colour as the colourize colour (the warmth gone); Fit to Canvas and the "Grunge" style
# button are one step each, the style replacing the checker; each is one step.
# The screens are kept as <build>/screenshots/edit_effects_assets_{start,border,border_style,fit_image,fit_undone,
# added,checker,rotated,highlighted,closed,inverted,colorized,dropped,style}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
CHECKS="$ZELK_HOME/.local/share/Zelk/Extras 2023/Textures/Checks"
mkdir -p "$CHECKS" || fail "no textures folder"
checker_png "$CHECKS/Checker.png"
grey_photo_edited

# spread SHOT: the deviation of the photo's grey levels inside its border (a twelfth of each side
# in) on SHOT.
spread() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
inside = (x + w // 12, y + h // 12, x + w - w // 12, y + h - h // 12)
print(int(ImageStat.Stat(Image.open(sys.argv[1]).convert("L").crop(inside)).stddev[0]))' \
    "$SCREENSHOTS/$1.png" $X0 $Y0 $W $H
}
# wait_correlation NAME TURNS PERCENT [below]: screenshots NAME until the checker correlates by
# PERCENT or more (below: less than PERCENT), a minute at most; the last in CORR_NOW.
wait_correlation() {
  wc_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$1" >/dev/null
    CORR_NOW=$(checker_correlation "$SCREENSHOTS/$1.png" "$CHECKS/Checker.png" "$2") || exit 1
    if [ "${4:-}" = below ]; then [ "$CORR_NOW" -lt "$3" ] && return 0; else [ "$CORR_NOW" -ge "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$wc_deadline" ] || fail "$1: the checker turned $2 correlates by $CORR_NOW %, not $3 %"
    sleep 0.3
  done
}
# click_box NAME: a click on the check box traced as NAME, on its box at the left (a row-wide box
# takes no click past its text).
click_box() {
  cb_line=$(grep -a "$1 [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  [ -n "$cb_line" ] || fail "no place of $1 in the trace"
  set -- ${cb_line#*"$1" }
  xdotool mousemove $(($1 + 8)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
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
echo "border: the edge's grey $EDGE0 -> $EDGE"
# The borders' "Instant" style: the white border colourized cream, one step; the edge light.
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: style button Instant " 30
click_traced "pane: style button Instant"
one_step_after "$steps" "Style Instant"
bs_deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_assets_border_style >/dev/null
  EDGE1=$(edge_grey edit_effects_assets_border_style) || exit 1
  [ "$EDGE1" -ge 200 ] && break
  [ "$(now_ms)" -lt "$bs_deadline" ] || fail "the Instant border leaves the photo's edge at grey $EDGE1"
  sleep 0.3
done
echo "border style Instant: the edge's grey $EDGE -> $EDGE1"
# The Fit Image row typed to 60: the whole photo shown smaller under the border, a white mat
# around it (a point a ninth of the way in, the grey photo before, is the mat), one step; Ctrl+Z
# brings the photo back there.
MAT="$((X0 + W / 9)) $((Y0 + H / 2 - H / 20)) $((W / 40)) $((H / 10))"
MAT0=$(grey edit_effects_assets_border_style $MAT) || exit 1
typed_step fitImageSlider 60 "Fit Image"
wait_grey edit_effects_assets_fit_image $MAT above 235
MAT1=$LEVEL_NOW
undo_to edit_effects_assets_fit_undone $MAT below $((MAT1 - 40)) "$MAT0"
echo "fit image 60: a ninth of the way in $MAT0 -> $MAT1 -> undo $LEVEL_NOW"
BORDERED=$(spread edit_effects_assets_border_style) || exit 1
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

# The category list opened and walked up past its heading to the last program category: that
# category's texture is shown while the list is open; Escape closes it with the checker back and
# no step.
steps=$(count_lines "edit: history ")
click_traced "pane: combo categoryComboBox"
sleep 0.6
xdotool key Up Up || fail "xdotool key"
wait_correlation edit_effects_assets_highlighted 1 50 below
HIGHLIGHTED=$CORR_NOW
xdotool key Escape || fail "xdotool key"
wait_correlation edit_effects_assets_closed 1 90
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "the entry shown while the list was open made a step"
echo "highlighted: correlation $HIGHLIGHTED %, closed: $CORR_NOW %"

trace_mark
click_box "pane: widget cbInvert"
one_step_after "$steps" "Invert"
wait_correlation edit_effects_assets_inverted 1 -89 below
echo "inverted: correlation $CORR_NOW %"

INNER="$((X0 + W / 8)) $((Y0 + H / 8)) $((W * 3 / 4)) $((H * 3 / 4))"
WARM0=$(warmth edit_effects_assets_inverted $INNER) || exit 1
steps=$(count_lines "edit: history ")
trace_mark
click_box "pane: widget cbColorize"
one_step_after "$steps" "Colorize"
wait_warmth edit_effects_assets_colorized $INNER above $((WARM0 + 8))
WARM1=$WARM_NOW

# The dropper, then a click on the middle of a dark square of the photo: that colour (a dark red
# of the colourized black) is the colourize colour, and the light squares lose their warmth.
DARK=$(/usr/bin/python3 -c 'import sys
from PIL import Image
x, y, w, h = map(int, sys.argv[2:6])
img = Image.open(sys.argv[1]).convert("L")
best = None
for cy in range(y + h // 3, y + 2 * h // 3, 3):
    for cx in range(x + w // 3, x + 2 * w // 3, 3):
        v = sum(img.getpixel((cx + dx, cy + dy)) for dx in range(-4, 5) for dy in range(-4, 5))
        if best is None or v < best[0]:
            best = (v, cx, cy)
print(best[1], best[2])' "$SCREENSHOTS/edit_effects_assets_colorized.png" $X0 $Y0 $W $H) || fail "no dark square"
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: widget colorDropper"
sleep 0.5
set -- $DARK
xdotool mousemove "$1" "$2" click 1 || fail "xdotool"
one_step_after "$steps" "Colorize Color"
wait_warmth edit_effects_assets_dropped $INNER below $((WARM1 - 4))
echo "warmth: $WARM0 -> colorized $WARM1 -> dropped at $DARK: $WARM_NOW"

steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: widget cbFitToCanvas"
one_step_after "$steps" "Fit to Canvas"

steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: style button Grunge " 30
click_traced "pane: style button Grunge"
one_step_after "$steps" "Style Grunge"
wait_correlation edit_effects_assets_style 1 50 below
echo "style Grunge: correlation $CORR_NOW %"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
