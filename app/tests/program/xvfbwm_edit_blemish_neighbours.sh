#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark dust spot and two larger
# dark spots straight above and below it (where the surroundings match the clicked spot's best, on
# the gradient's own column, covering every place there a source may be taken from) opens in the
# edit module; the Blemish Brush made current, a click on the middle spot heals
# it into the grey around it as one "Blemish Stroke" step, never with a neighbouring spot copied
# over it. The screens are kept as <build>/screenshots/edit_blemish_neighbours_{open,healed}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_blemish_neighbours_open "rgb(25,25,25)" -draw "circle 300,138 300,122" -draw "circle 300,262 300,278"
# The grey beside the spot: between it and the neighbour above.
set -- $rect
NEAR="$((SX - 1)) $((SY - $4 * 30 / 400)) 3 3"
open_near=$(grey edit_blemish_neighbours_open $NEAR) || exit 1
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"
retouch_pick P2bl 16
retouch_size P2bl 40
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_blemish 1 points" 30
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
until_spot edit_blemish_neighbours_healed near
echo "the middle spot healed: $LEVEL beside $open_near (was $open_spot)"
[ "$(grep -ac "edit: history Blemish Stroke" "$T/trace")" -eq 1 ] || fail "not one stroke step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
