#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark dust spot opens in the edit
# module; the Retouch group's Blemish Brush made current ("edit: tool current 16"), a click on the
# spot heals it as one "Blemish Stroke" step (the spot takes the grey around it on the screen),
# Ctrl+Z brings the spot back and Ctrl+Shift+Z takes it away again; the program closed and started
# again on the photo shows it healed; the Clone Stamp, its source set by Ctrl+click in the dark part,
# copies that grey into the light part with a click, one "Clone Stroke" step kept through the
# reopen too (a click before the source is set asks for one and makes no step). The screens are kept as
# <build>/screenshots/edit_retouch_{open,healed,undone,redone,ask_source,cloned,reopened}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_retouch_open "rgb(25,25,25)"
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"

retouch_pick P2bl 16
retouch_size P2bl 40

healed_level=$((open_near - 12))
dark_level=$((open_spot + 25))

# A click on the spot: one step, the spot gone.
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_blemish 1 points" 30
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
spot_until edit_retouch_healed above "$healed_level"
echo "healed: $LEVEL"
[ "$(grep -ac "edit: history Blemish Stroke" "$T/trace")" -eq 1 ] || fail "not one stroke step"

# Undo and redo through the module's history.
xdotool key ctrl+z || fail "xdotool"
spot_until edit_retouch_undone below "$dark_level"
xdotool key ctrl+shift+z || fail "xdotool"
spot_until edit_retouch_redone above "$healed_level"

# The Clone Stamp: Ctrl+click sets its source in the dark left part of the gradient, a click in
# the light right part copies that grey there (one "Clone Stroke" step).
clone_places
TARGET="$((TO_X - 1)) $((ROW - 1)) 3 3"
source_grey=$(grey edit_retouch_redone $((FROM_X - 1)) $((ROW - 1)) 3 3) || exit 1
target_grey=$(grey edit_retouch_redone $TARGET) || exit 1
echo "clone source $source_grey, target $target_grey"
[ $((target_grey - source_grey)) -gt 25 ] || fail "the gradient is too flat to see a clone"
retouch_pick P2cs 25
retouch_size P2cs 40
# A click before any source is set: a box asks for one, and no stroke is made.
clone_asks_source "edit: retouch clone needs a source" edit_retouch_ask_source
clone_stroke
cl_deadline=$(($(now_ms) + 30000))
while :; do
  cloned=$(grey edit_retouch_cloned $TARGET) || exit 1
  [ $((cloned - source_grey)) -lt 6 ] && [ $((source_grey - cloned)) -lt 6 ] && break
  [ "$(now_ms)" -lt "$cl_deadline" ] || fail "the clone shows $cloned, not the source's $source_grey"
  sleep 0.2
done
echo "cloned: $cloned"
# The spot stays healed.
spot_until edit_retouch_cloned above "$healed_level"

# Closed (the settings saved) and opened again: still healed, still cloned.
edit_closed
edit_started
spot_until edit_retouch_reopened above "$healed_level"
kept=$(grey edit_retouch_reopened $TARGET) || exit 1
[ $((kept - source_grey)) -lt 6 ] && [ $((source_grey - kept)) -lt 6 ] || fail "the reopened photo lost the clone ($kept)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
