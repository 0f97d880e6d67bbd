#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Black & White" added and toned "Cyanotype 3" turns the grey blue; its highlight and
# shadow hue sliders typed as 30 (orange) turn it warm, one "edit: history" step "Toner Highlights
# Hue 30" and one "Toner Shadows Hue 30"; Ctrl+Z twice gives the blue back.
# The screens are kept as <build>/screenshots/edit_effects_toner_hue_{toned,warm,undo}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null
sleep 1
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
BOX="$((X0 + W / 4)) $((Y0 + H / 4)) $((W / 2)) $((H / 2))"
GREY=$(warmth edit_effects_toner_hue_start $BOX) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "black" "Black & White"
sleep 1
expand_section tonerAdv "pane: button tonerTypeComboBox "
list_step tonerTypeComboBox "Cyanotype 3" "Toner Cyanotype 3"
wait_warmth edit_effects_toner_hue_toned $BOX below $((GREY - 10))
TONED=$WARM_NOW

typed_step hiliteHueSlider 30 "Toner Highlights Hue 30"
typed_step shadowHueSlider 30 "Toner Shadows Hue 30"
wait_warmth edit_effects_toner_hue_warm $BOX above $((GREY + 10))
WARM=$WARM_NOW

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace "edit: undo Toner Shadows Hue" 60
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace "edit: undo Toner Highlights Hue" 60
wait_warmth edit_effects_toner_hue_undo $BOX below $((TONED + 4))
echo "toner hue: warmth $GREY -> $TONED -> $WARM -> $WARM_NOW after undo"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
