#!/bin/sh
# Files a second start forwards while the first shows its splash wait in the file-open queue and
# open after the launch has finished, in order, as one list; the launch's own switches open
# nothing.
. "$(dirname "$0")/lib.sh"
fresh
off
touch "$T/a.jpg" "$T/b.jpg" "$T/c.jpg"
start_only
wait_trace "HMApplication show splash screen begin>"
"$VINTREL" "$T/a.jpg" "$T/b.jpg" "$T/c.jpg" >"$T/second.out" 2>"$T/second.err" ||
  fail "the second start failed: $(cat "$T/second.err")"
wait_trace "fileOpenImpl $T/c.jpg"
end=$(grep -n "HMApplication did finish launching end>" "$T/trace" | head -n 1 | cut -d: -f1)
[ -n "$end" ] || fail "no launch end before the files opened"
[ "$(grep -n "fileOpenImpl" "$T/trace" | head -n 1 | cut -d: -f1)" -gt "$end" ] || fail "a file opened before the launch's end"
[ "$(grep -o "fileOpenImpl [^>]*" "$T/trace" | tr '\n' ' ')" = \
  "fileOpenImpl $T/a.jpg fileOpenImpl $T/b.jpg fileOpenImpl $T/c.jpg " ] || fail "not the files in order"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
