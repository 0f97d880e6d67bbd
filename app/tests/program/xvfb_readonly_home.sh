#!/bin/sh
# A home the start-up cannot write, on a display: besides the line on standard error a box titled
# with the product name says which folder is not writable; once it is closed the program exits
# with the failing step's code.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
fresh
chmod 0555 "$ZELK_HOME"
unprivileged "$VINTREL" >"$T/stdout" 2>"$T/err" &
P=$!
box=$(wait_window 60 --onlyvisible --name '^Zelk Lumora 2023$') || { chmod 0700 "$ZELK_HOME"; fail "no box"; }
grep -qF "$ZELK_HOME is not writable" "$T/err" || fail "no line before the box: $(cat "$T/err")"
xdotool windowfocus --sync "$box"
xdotool key Return
wait "$P"
status=$?
P=
chmod 0700 "$ZELK_HOME"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "exit status $status"
