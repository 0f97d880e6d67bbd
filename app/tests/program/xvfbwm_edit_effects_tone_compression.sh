#!/bin/sh
# Under an X server with a window manager: a photo dark on the left and bright on the right opened
# in the edit module; on the Effects tab "Tone Enhancer" added; its Compression typed as 200 lifts
# the dark half and brings the bright half down, one "edit: history" step, which Ctrl+Z takes back;
# its Detail typed as 50 is one step too.
# The screens are kept as <build>/screenshots/edit_effects_compression_{added,compressed,undo}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 40 -fill "rgb(215,215,215)" -draw "rectangle 300,0 599,399"
xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null
sleep 1
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
DARK="$((X0 + W / 8)) $((Y0 + H / 4)) $((W / 4)) $((H / 2))"
BRIGHT="$((X0 + W * 5 / 8)) $((Y0 + H / 4)) $((W / 4)) $((H / 2))"
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "brightness" "Tone Enhancer"
sleep 1
DARK0=$(grey edit_effects_compression_added $DARK) || exit 1
BRIGHT0=$(grey edit_effects_compression_added $BRIGHT) || exit 1

typed_step compressionSlider 200 "Compression"
wait_grey edit_effects_compression_compressed $DARK above $((DARK0 + 4))
DARK1=$LEVEL_NOW
BRIGHT1=$(grey edit_effects_compression_compressed $BRIGHT) || exit 1
[ "$BRIGHT1" -le $((BRIGHT0 - 8)) ] || fail "compression 200 left the bright half at $BRIGHT1 (from $BRIGHT0)"
undo_below
wait_grey edit_effects_compression_undo $DARK below $((DARK0 + 3))
typed_step detailSlider 50 "Detail"
echo "compression: dark $DARK0 -> $DARK1, bright $BRIGHT0 -> $BRIGHT1; undone dark $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
