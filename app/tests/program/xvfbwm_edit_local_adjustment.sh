#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Local
# tab the Add button adds an adjustment layer (one step, its "Adjustment" pane shown); its Exposure
# typed as 1 brightens the photo on the screen, Ctrl+Z takes it back and Ctrl+Shift+Z brings it
# again; "Paint with Color" in solid white paints the photo white; the program closed and started
# again on the photo shows the painted layer. The screens are kept as
# <build>/screenshots/edit_local_{added,exposure,undone,painted,reopened}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 90
win=$EDIT_WINDOW
photo_rect
set -- $rect
OUTSIDE="$(($1 - 60)) $(($2 + 20))"
CORNER="$(($1 + $3 * 11 / 24)) $(($2 + $4 * 11 / 24)) $(($3 / 12)) $(($4 / 12))"
BEFORE=$(grey edit_local_start $CORNER) || exit 1

sleep 0.5
local_adjustment_added
screenshot edit_local_added >/dev/null
LEVEL=$(grey edit_local_added $CORNER) || exit 1
[ $((LEVEL - BEFORE)) -lt 3 ] && [ $((BEFORE - LEVEL)) -lt 3 ] || fail "a layer at rest changed the photo: $BEFORE -> $LEVEL"

# Exposure 1: the photo brighter, one step.
click_traced "pane: edit exposureSlider"
xdotool key ctrl+a || fail "xdotool key"
xdotool type --delay 40 "1" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_corner edit_local_exposure above $((BEFORE + 25))
BRIGHT=$CORNER_LEVEL

# Undo and redo through the module's history (the field let go of first: a click beside the photo).
xdotool windowactivate --sync "$win" 2>/dev/null
hand_tool_picked
xdotool mousemove $OUTSIDE click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_local_undone below $((BEFORE + 4))
xdotool key ctrl+shift+z || fail "xdotool"
wait_corner edit_local_redone above $((BRIGHT - 4))

# Paint with Color (white, solid): the photo white.
wait_trace "pane: paint check box" 30
click_traced "pane: paint check box"
wait_corner edit_local_painted above 245

# Closed and started again: the layer and its paint come back.
edit_closed
edit_started
wait_corner edit_local_reopened above 245
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
