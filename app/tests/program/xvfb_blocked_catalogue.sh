#!/bin/sh
# A launch that fails after the splash says why: with a regular file where the catalogue's folder
# goes, standard error names the step and its code, a box titled with the product name says the
# same, and once it is closed the program exits with a failing status (it closed its window and
# exited 0 before).
. "$(dirname "$0")/lib.sh"
# The first start itself: the greeting comes.
FIRST_START=1
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
unset ZELK_TEST_HOSTCONFIG
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
# A first start makes the product's folders (it stops at its greeting); the catalogue's own folder
# is then replaced by a file.
start_only
wait_trace "browse: activate end" 120
stop TERM
[ "$STATUS" -eq 0 ] || fail "first start: exit status $STATUS"
catalogue=$(find "$ZELK_HOME" -type d -name ExploreService | head -n 1)
[ -n "$catalogue" ] || fail "no catalogue folder after the first start: $(find "$ZELK_HOME" -maxdepth 5 -type d)"
rm -rf "$catalogue" && echo "not a folder" >"$catalogue" || fail "cannot plant the file"
: >"$T/trace"
ZELK_STARTUP_TRACE=1 "$VINTREL" >"$T/stdout" 2>"$T/trace" &
P=$!
wait_trace "cannot start: appDidFinishLaunching failed" 120
# The box and the main window both carry the product's name: the box is the one shown last.
uptime_ms
box_by=$((UPTIME_MS + 60000))
until [ "$(windows --onlyvisible --name '^Zelk Lumora 2023$' | wc -l)" -ge 2 ]; do
  uptime_ms
  [ "$UPTIME_MS" -lt "$box_by" ] || fail "no box after the failed launch"
  sleep 0.05
done
box=$(windows --onlyvisible --name '^Zelk Lumora 2023$' | tail -n 1)
grep -qE "^Zelk Lumora 2023 cannot start: appDidFinishLaunching failed with code [0-9-]+" "$T/trace" ||
  fail "no line naming the step and its code: $(grep 'cannot start' "$T/trace")"
xdotool windowfocus --sync "$box"
xdotool key Return
wait "$P"
status=$?
P=
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "exit status $status"
[ "$(grep -c "cannot start" "$T/trace")" -eq 1 ] || fail "more than one line: $(grep 'cannot start' "$T/trace")"
