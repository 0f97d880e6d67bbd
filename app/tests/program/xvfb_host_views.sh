#!/bin/sh
# Under an X server: the program with the edition's own descriptor shows its window and ends with
# 0 on SIGTERM; then the views tool walks views 0 to 6 over the real window under the same
# server, prints the committed table and keeps screenshots of views 0, 2, 4 and 5
# (<build>/screenshots/host_views_N.png).
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
unset ZELK_TEST_HOSTCONFIG
gl_off_when_sanitized
fresh
start
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

tool="$(dirname "$VINTREL")/tests/hostviews/host_views"
[ -x "$tool" ] || fail "no views tool at $tool"
mkdir -p "$SCREENSHOTS" || fail "cannot make $SCREENSHOTS"
walk="$T/walk.tsv"
"$tool" --edition 1 --screenshots "$SCREENSHOTS" >"$walk" || fail "the views tool failed"
table=${HOST_VIEWS_TABLE:?"no HOST_VIEWS_TABLE: the table of the views tool, set by ctest"}
diff "$walk" "$table" >&2 || fail "the walk differs from $table"
for index in 0 2 4 5; do
  [ -s "$SCREENSHOTS/host_views_$index.png" ] || fail "no screenshot of view $index"
done
