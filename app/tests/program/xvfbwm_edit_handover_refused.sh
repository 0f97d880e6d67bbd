#!/bin/sh
# Under an X server with a window manager: a raw open in the edit module, a second start hands
# another raw over. The edit keeps its photo (the open is refused while it works on one) and the
# window says so, once per hand-over, naming both photos and what to do: "Finish or cancel the
# edit of chart.dng to open second.dng". The screen is kept as
# <build>/screenshots/edit_handover_refused.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 600x400
cp "$F" "$T/second.dng" || fail "copy"
xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null
"$VINTREL" "$T/second.dng" >"$T/second.out" 2>"$T/second.err" || fail "the hand-over failed: $(cat "$T/second.err")"
wait_trace "fileOpenImpl $T/second.dng" 60
wait_trace "open: refused while editing: Finish or cancel the edit of chart.dng to open second.dng" 30
# The message is a window of the program over the main one, shown while the trace has it.
deadline=$(( $(now_ms) + 10000 ))
until xdotool search --onlyvisible --pid "$P" --class '' 2>/dev/null | while read -r w; do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "$(xdotool getwindowname "$EDIT_WINDOW")" ] && echo "$w"
  done | grep -q .; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no message window over the edit"
  sleep 0.1
done
screenshot edit_handover_refused >/dev/null
[ "$(count_lines "open: refused while editing")" -eq 1 ] || fail "the refusal was said more than once"
# The photo in the edit is still the first one.
grep -a "edit: document shown" "$T/trace" | grep -q second.dng && fail "the second photo replaced the first"
# A second hand-over says it again.
"$VINTREL" "$T/second.dng" >/dev/null 2>&1 || fail "the second hand-over failed"
deadline=$(( $(now_ms) + 30000 ))
until [ "$(count_lines "open: refused while editing")" -eq 2 ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the second hand-over was not answered"
  sleep 0.1
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
