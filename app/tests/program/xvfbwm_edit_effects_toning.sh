#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module, a film-grain
# picture in the program's extras (a factory content folder the user's store names); on the
# Effects tab "Black & White" added from the picker keeps it grey; its toner list set to
# "Cyanotype 3" turns the grey blue, one "edit: history" step, which Ctrl+Z takes back; its film
# list set to that film puts grain on the photo (the spread of its levels grows, their mean
# stays), one step.
# The screens are kept as <build>/screenshots/edit_effects_toning_{grey,toned,undo,grain}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
# The program's extras: a folder of the test's.
factory_content "$T/content"
FILMS="$T/content/FilmGrains"
mkdir -p "$FILMS" || fail "no film-grain folder"
/usr/bin/convert -size 256x256 xc:gray50 -seed 7 +noise Gaussian -colorspace Gray "$FILMS/Coarse.png" ||
  fail "no convert"
F="$T/grey.png"
/usr/bin/convert -size 600x400 "xc:rgb(150,150,150)" "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
BOX="$((X0 + W / 4)) $((Y0 + H / 4)) $((W / 2)) $((H / 2))"
WARM0=$(warmth edit_effects_toning_start $BOX) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "black" "Black & White"
sleep 1
GREY=$(warmth edit_effects_toning_grey $BOX) || exit 1
[ $((GREY - WARM0)) -le 3 ] && [ $((WARM0 - GREY)) -le 3 ] || fail "the black and white tinted the grey: $WARM0 -> $GREY"

expand_section tonerAdv "pane: button tonerTypeComboBox "
list_step tonerTypeComboBox "Cyanotype 3" "Toner Cyanotype 3"
wait_warmth edit_effects_toning_toned $BOX below $((GREY - 10))
TONED=$WARM_NOW

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_warmth edit_effects_toning_undo $BOX above $((GREY - 4))
echo "toner: warmth $GREY -> $TONED -> $WARM_NOW after undo"

shot=$(screenshot edit_effects_toning_flat) || exit 1
FLAT=$(box_spread "$shot" $BOX) || fail "cannot sample $shot"
MEAN=$(grey edit_effects_toning_flat $BOX) || exit 1
# The film list lies below the toner's rows: the column wheeled there from its left margin.
screen_h=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
wait_trace "pane: button colorResponseComboBox " 30
set -- $(last_line "pane: button colorResponseComboBox ")
wx=$(($5 - 4)) wy=$(($6 + 8))
scroll_to "pane: widget filmGrainAdv "
expand_section filmGrainAdv "pane: button filmGrainComboBox "
scroll_to "pane: button filmGrainComboBox "
list_step filmGrainComboBox "Coarse" "Film Grain"
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_effects_toning_grain) || exit 1
  SPREAD=$(box_spread "$shot" $BOX) || fail "cannot sample $shot"
  [ "$SPREAD" -gt $((FLAT + 4)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no grain on the screen: spread $FLAT -> $SPREAD"
  sleep 0.3
done
GRAINED=$(grey edit_effects_toning_grain $BOX) || exit 1
[ $((GRAINED - MEAN)) -lt 8 ] && [ $((MEAN - GRAINED)) -lt 8 ] || fail "the grain moved the grey: $MEAN -> $GRAINED"
echo "grain: spread $FLAT -> $SPREAD, mean $MEAN -> $GRAINED"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
