#!/bin/sh
# Under an X server with a window manager, "MaskingBugStampPresetVisible" on: a mid-grey photo
# opened for editing, a local adjustment added; Mask Bug from the Mask group shows its bar with
# Stamp Preset; a click adds a bug, the bar's preset list picks "Vignette", Stamp Preset writes the
# bug as the user's copy of it: one file in the data folder under ZELK_HOME, nothing else written
# there. The screen is kept as <build>/screenshots/edit_mask_bug_stamp.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
"$(dirname "$VINTREL")/../tools/qvsettings/qvsettings" set MaskingBugStampPresetVisible true --as bool >/dev/null ||
  fail "qvsettings: the stamp switch"
F="$T/grey.png"
/usr/bin/convert -size 600x400 "xc:rgb(110,110,110)" "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$((X0 + 20)) $((Y0 + 20)) 8 8"
local_adjustment_bright edit_mask_bug_stamp_bright

group_pick Mask PTb2 4
wait_trace "tools: bar PTb2 shown" 30
wait_trace "edit: mask bug bar maskBugStamp " 30
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H / 2)) click 1 || fail "xdotool"
wait_trace "edit: history Mask Bug" 30
# The preset list: its second entry, Vignette.
trace_mark
click_traced "edit: mask bug bar maskBugPreset"
sleep 0.5
xdotool key Down Return || fail "xdotool"
sleep 0.5
click_traced "edit: mask bug bar maskBugStamp"
wait_trace_after "$MARK" "tools: mask bug stamped 1 code 0" 30
screenshot edit_mask_bug_stamp >/dev/null
copies=$(find "$ZELK_HOME" -path '*MaskBugPresets/*' -type f)
echo "copies: $copies"
[ "$(echo "$copies" | grep -c 'MaskBugPresets/Vignette.QVEffects$')" -eq 1 ] || fail "no user copy of Vignette"
[ "$(echo "$copies" | wc -l)" -eq 1 ] || fail "more than one file written"
grep -q "<key>BugShape</key>" "$copies" || fail "the copy is not a bug's settings"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
