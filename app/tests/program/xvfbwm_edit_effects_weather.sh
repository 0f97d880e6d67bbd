#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Weather" added from the picker lays the program's rain over the photo at once
# (the flat field no longer flat); the fog's Amount typed as 100 whitens the photo's bottom half
# (the default position) and leaves its top; "Top Half Fast" chosen in the position list moves
# the fog to the top as one "Position" step; one Ctrl+Z puts it back at the bottom; the "Blizzard"
# style lays snow and an even fog; Fit to Canvas then is one step that leaves a photo of one layer
# as it was. The screens are kept as
# <build>/screenshots/edit_effects_weather_{start,rain,fog,top,undo,blizzard,fit}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
# A wide box of the field left of the bar, and boxes near the top and the bottom of it.
WIDE="$((X0 + W / 20)) $((Y0 + H / 10)) $((W * 5 / 12)) $((H * 8 / 10))"
TOP="$((X0 + W / 10)) $((Y0 + H / 20)) $((W / 4)) $((H / 6))"
BOTTOM="$((X0 + W / 10)) $((Y0 + H - H / 20 - H / 6)) $((W / 4)) $((H / 6))"
spread() {
  sp_shot=$(screenshot "$1") || exit 1
  box_spread "$sp_shot" $WIDE
}
SPREAD0=$(spread edit_effects_weather_start) || exit 1
TOP0=$(grey edit_effects_weather_start $TOP) || exit 1
BOTTOM0=$(grey edit_effects_weather_start $BOTTOM) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "weather" "Weather"
deadline=$(($(now_ms) + 60000))
while :; do
  SPREAD1=$(spread edit_effects_weather_rain) || exit 1
  [ "$SPREAD1" -ge $((SPREAD0 + 2)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no rain on the photo: spread $SPREAD0 -> $SPREAD1"
  sleep 0.2
done
TOP1=$(grey edit_effects_weather_rain $TOP) || exit 1
BOTTOM1=$(grey edit_effects_weather_rain $BOTTOM) || exit 1

# Fog 100 at the default position (the bottom half): the bottom whitened, the top as it was.
typed_step amountSlider 100 "Amount"
wait_grey edit_effects_weather_fog $BOTTOM above $((BOTTOM1 + 60))
BOTTOM2=$LEVEL_NOW
TOP2=$(grey edit_effects_weather_fog $TOP) || exit 1
[ $((TOP2 - TOP1)) -le 4 ] || fail "the fog reaches the top: $TOP1 -> $TOP2"

# "Top Half Fast" chosen in the position list: one step, the fog at the top.
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: combo positionComboBox " 30
click_traced "pane: combo positionComboBox"
sleep 0.6
xdotool type --delay 40 "Top Half F" || fail "xdotool type"
sleep 0.3
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "edit: history Position Top Half Fast" 30
wait_grey edit_effects_weather_top $TOP above $((TOP1 + 60))
TOP3=$LEVEL_NOW
BOTTOM3=$(grey edit_effects_weather_top $BOTTOM) || exit 1
[ $((BOTTOM3 - BOTTOM1)) -le 4 ] || fail "the fog stays at the bottom: $BOTTOM1 -> $BOTTOM3"
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the position made more than one step"

# One Ctrl+Z: the fog back at the bottom.
undo_to edit_effects_weather_undo $TOP below $((TOP3 - 30)) "$TOP1"
TOP4=$LEVEL_NOW
BOTTOM4=$(grey edit_effects_weather_undo $BOTTOM) || exit 1
[ "$BOTTOM4" -gt $((BOTTOM1 + 60)) ] || fail "the undo leaves no fog at the bottom: $BOTTOM4"
# The "Blizzard" style: snow and a light fog over the whole photo, one "Style Blizzard" step.
trace_mark
wait_trace "pane: style button Blizzard " 30
click_traced "pane: style button Blizzard"
wait_trace_after "$MARK" "edit: history Style Blizzard" 30
wait_grey edit_effects_weather_blizzard $TOP above $((TOP1 + 40))
TOP5=$LEVEL_NOW
BOTTOM5=$(grey edit_effects_weather_blizzard $BOTTOM) || exit 1
[ "$BOTTOM5" -lt $((BOTTOM4 - 30)) ] || fail "the blizzard's fog is not even: top $TOP5 bottom $BOTTOM5"
echo "blizzard: top $TOP5 bottom $BOTTOM5"
# Fit to Canvas: one step; on a photo of one layer the canvas is the layer, so the snow stays.
trace_mark
wait_trace "pane: widget cbFitToCanvas " 30
click_traced "pane: widget cbFitToCanvas"
wait_trace_after "$MARK" "edit: history " 30
sleep 0.5
TOP6=$(grey edit_effects_weather_fit $TOP) || exit 1
[ "$TOP6" -gt $((TOP5 - 8)) ] && [ "$TOP6" -lt $((TOP5 + 8)) ] || fail "fitted to the canvas of one layer, the weather moved: $TOP5 -> $TOP6"
echo "spread $SPREAD0 -> rain $SPREAD1; top $TOP0 -> $TOP1 -> fog $TOP2 -> top $TOP3 -> undo $TOP4;" \
  "bottom $BOTTOM0 -> $BOTTOM1 -> fog $BOTTOM2 -> top $BOTTOM3 -> undo $BOTTOM4"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
