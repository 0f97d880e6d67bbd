#!/bin/sh
# Under an X server with a window manager: a grey gradient opened in the edit module; the Retouch
# group's Clone Stamp made current: before any stroke its bar says how its source is picked, with
# this platform's key ("Ctrl+click the spot to copy from": Alt with the mouse is the window
# manager's move under openbox); a click before a source is set asks for one in a box naming the
# same key, no stroke made; Ctrl+click then sets the source and a click clones (one "Clone Stroke"
# step). The screens are kept as <build>/screenshots/edit_clone_hint_{bar,notice,cloned}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_clone_hint_open "rgb(140,140,140)"
retouch_pick P2cs 25
HINT="edit: brush bar P2cs hint Ctrl+click the spot to copy from"
wait_trace "$HINT " 30
set -- $(last_line "$HINT " | sed "s/.*$HINT //")
[ "$#" -ge 4 ] && [ "$3" -gt 20 ] && [ "$4" -gt 5 ] || fail "the bar's hint is not shown: $(last_line "$HINT")"
sleep 0.5
screenshot edit_clone_hint_bar >/dev/null

set -- $rect
FROM_X=$(($1 + $3 / 5)) TO_X=$(($1 + $3 * 4 / 5)) ROW=$(($2 + $4 / 4))
shown_before=$(windows_shown)
trace_mark
xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: notice The clone stamp copies from a source you pick: Ctrl+click the spot to copy from first." 30
wait_windows_more "$shown_before"
sleep 0.5
screenshot edit_clone_hint_notice >/dev/null
xdotool key Return || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(windows_shown)" -le "$shown_before" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the box asking for a source stays"
  sleep 0.1
done
grep -aq "edit: history Clone Stroke" "$T/trace" && fail "a clone stroke without a source"

# The key the bar names: Ctrl+click sets the source, a click then clones.
trace_mark
xdotool mousemove --sync "$FROM_X" "$ROW" keydown ctrl click 1 keyup ctrl || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch source " 30
xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Clone Stroke" 30
sleep 0.5
screenshot edit_clone_hint_cloned >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
