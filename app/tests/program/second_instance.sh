#!/bin/sh
# A second start while the first runs hands its files over through the first's local server
# and exits 0 at once; the first receives them in order. A first that accepts but does not answer
# (stopped) keeps them: the second waits out its socket's 10 s limit, exits 1 and says so. After kill -KILL of the
# first, a start runs.
. "$(dirname "$0")/lib.sh"
fresh
off
start
first=$P
begin=$(now_ms)
(cd "$T" && "$VINTREL" a.jpg "$T/b.jpg" c.jpg >"$T/second.out" 2>"$T/second.err")
second=$?
took=$(($(now_ms) - begin))
[ "$second" -eq 0 ] || fail "handing over exited $second: $(cat "$T/second.err")"
[ "$took" -lt 5000 ] || fail "handing over took $took ms"
grep -qF "canRunApplication>" "$T/second.out" || fail "no hand-over line: $(cat "$T/second.out")"
wait_trace "fileOpenSlot $T/c.jpg"
[ "$(grep -o "fileOpenSlot $T/[abc].jpg" "$T/trace" | tr '\n' ' ')" = \
  "fileOpenSlot $T/a.jpg fileOpenSlot $T/b.jpg fileOpenSlot $T/c.jpg " ] ||
  fail "files not received in order"

kill -STOP "$first"
begin=$(now_ms)
"$VINTREL" d.jpg --french >"$T/third.out" 2>"$T/third.err"
third=$?
took=$(($(now_ms) - begin))
kill -CONT "$first"
[ "$third" -eq 1 ] || fail "a start beside a stopped first exited $third"
[ "$took" -ge 9000 ] || fail "it gave up after $took ms"
grep -qF "is running but did not answer; not opened: $PWD/d.jpg --french" "$T/third.err" ||
  fail "no not-delivered line: $(cat "$T/third.err")"
! grep -qF "canRunApplication>" "$T/third.out" || fail "the console line claims a delivery"
kill -KILL "$first"
wait "$first"
P=
start
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
