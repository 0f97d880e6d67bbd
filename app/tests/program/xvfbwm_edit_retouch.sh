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

# spot_until NAME below|above LEVEL: retakes NAME until the spot is darker (lighter) than LEVEL.
spot_until() {
  su_deadline=$(($(now_ms) + 30000))
  while :; do
    LEVEL=$(grey "$1" $SPOT) || exit 1
    if [ "$2" = below ]; then [ "$LEVEL" -lt "$3" ] && return 0; else [ "$LEVEL" -gt "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$su_deadline" ] || fail "$1: the spot stays at $LEVEL, not $2 $3"
    sleep 0.2
  done
}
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
set -- $rect
FROM_X=$(($1 + $3 / 5)) TO_X=$(($1 + $3 * 4 / 5)) ROW=$(($2 + $4 / 4))
TARGET="$((TO_X - 1)) $((ROW - 1)) 3 3"
source_grey=$(grey edit_retouch_redone $((FROM_X - 1)) $((ROW - 1)) 3 3) || exit 1
target_grey=$(grey edit_retouch_redone $TARGET) || exit 1
echo "clone source $source_grey, target $target_grey"
[ $((target_grey - source_grey)) -gt 25 ] || fail "the gradient is too flat to see a clone"
retouch_pick P2cs 25
retouch_size P2cs 40
# A click before any source is set: a box asks for one, and no stroke is made.
shown_before=$(windows_shown)
trace_mark
xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch clone needs a source" 30
wait_windows_more "$shown_before"
sleep 0.5
screenshot edit_retouch_ask_source >/dev/null
xdotool key Return || fail "xdotool"
ws_deadline=$(($(now_ms) + 30000))
until [ "$(windows_shown)" -le "$shown_before" ]; do
  [ "$(now_ms)" -lt "$ws_deadline" ] || fail "the box asking for a source stays"
  sleep 0.1
done
grep -aq "edit: history Clone Stroke" "$T/trace" && fail "a clone stroke without a source"
trace_mark
xdotool mousemove --sync "$FROM_X" "$ROW" keydown ctrl click 1 keyup ctrl || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch source " 30
xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Clone Stroke" 30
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
