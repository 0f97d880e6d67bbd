#!/bin/sh
# A home the start-up cannot write: the program exits non-zero at once with one line on standard
# error naming the step, its code and the folder; offscreen nobody could see a box, so none waits.
. "$(dirname "$0")/lib.sh"
fresh
off
chmod 0555 "$ZELK_HOME"
unprivileged "$VINTREL" >"$T/stdout" 2>"$T/err"
status=$?
chmod 0700 "$ZELK_HOME"
[ "$status" -ne 0 ] || fail "exit status 0"
grep -qE "^Zelk Lumora 2023 cannot start: [A-Za-z]+ failed with code $status; $ZELK_HOME is not writable\$" "$T/err" ||
  fail "no line naming the step, the code and the folder: $(cat "$T/err")"
[ "$(grep -c "cannot start" "$T/err")" -eq 1 ] || fail "more than one line: $(cat "$T/err")"
