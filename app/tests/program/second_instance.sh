#!/bin/sh
# A second start while the first runs (with no local server yet) cannot hand over its files: it
# exits 1 after waiting about 15 s and says so. After kill -KILL of the first, a start runs.
. "$(dirname "$0")/lib.sh"
fresh
off
start
first=$P
begin=$(now_ms)
"$VINTREL" a.jpg --french >"$T/second.out" 2>"$T/second.err"
second=$?
took=$(($(now_ms) - begin))
[ "$second" -eq 1 ] || fail "second start exited $second"
[ "$took" -ge 14000 ] || fail "second start gave up after $took ms"
grep -qF "is running but did not answer; not opened: $PWD/a.jpg --french" "$T/second.err" ||
  fail "no not-delivered line: $(cat "$T/second.err")"
! grep -qF "canRunApplication>" "$T/second.out" || fail "the console line claims a delivery"
kill -KILL "$first"
wait "$first"
P=
start
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
