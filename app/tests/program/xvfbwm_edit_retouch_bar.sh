#!/bin/sh
# Under an X server with a window manager: a grey gradient opens in the edit module; the Retouch
# group's Blemish Brush shows its own bar with its size, feather and opacity from a fresh home
# (150, 30, 100), the Clone Stamp its own (125, 25, 100); a size typed into the blemish brush's bar
# (60) and a feather into the clone stamp's (40) change that brush alone, and a click with the
# blemish brush of size 60 heals the spot; the program closed and started again on the photo,
# each bar shows its brush's values as they were left. The Healing Brush's "Pressure Adjusts Size",
# in its bar's pop-up, is off from a fresh home, on once clicked and still on after the restart.
# The screens are kept as <build>/screenshots/edit_retouch_bar_{blemish,clone,heal_pen,reopened}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_retouch_bar_open "rgb(25,25,25)"

# shows CODE SIZE FEATHER OPACITY: the bar of CODE shows these values.
shows() { wait_trace "edit: retouch bar $1 size $2 feather $3 opacity $4" 30; }

retouch_pick P2bl 16
shows P2bl 150 30 100
retouch_size P2bl 60
shows P2bl 60 30 100
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
until_spot edit_retouch_bar_blemish near
echo "healed with size 60: $LEVEL"

retouch_pick P2cs 25
shows P2cs 125 25 100
brush_bar_value P2csFeather 40
shows P2cs 125 40 100
screenshot edit_retouch_bar_clone >/dev/null || exit 1
# The blemish brush kept its own.
retouch_pick P2bl 16
shows P2bl 60 30 100
# The healing brush's pen switch, in the pop-up of the button beside the dust view: off from a
# fresh home, on once clicked.
retouch_pick P2he 26
wait_trace "edit: heal bar pressure size off" 30
click_traced "edit: brush bar mOverflowToolButton"
wait_trace "edit: brush bar mBrushSizeWacomCheckBox" 30
sleep 0.5
screenshot edit_retouch_bar_heal_pen >/dev/null || exit 1
trace_mark
click_traced "edit: brush bar mBrushSizeWacomCheckBox"
wait_trace_after "$MARK" "edit: heal bar pressure size on" 30
xdotool key Escape || fail "xdotool"

# Closed (the settings saved) and started again: each brush as it was left.
edit_closed
edit_started
retouch_pick P2cs 25
shows P2cs 125 40 100
retouch_pick P2bl 16
shows P2bl 60 30 100
retouch_pick P2he 26
wait_trace "edit: heal bar pressure size on" 30
sleep 0.5
screenshot edit_retouch_bar_reopened >/dev/null || exit 1
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
