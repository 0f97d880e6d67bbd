#!/bin/sh
# A second start while the first runs hands its files over through the first's local server
# and exits 0 at once; the first receives them in order, also a thousand paths too long for one
# request line. The first's server answers requests written together (pipelined) one by one. A
# first that accepts but does not answer (stopped) keeps them: the second waits out its socket's
# 10 s limit, exits 1 and says that they were not opened, and when the first resumes it indeed
# opens none of them. After kill -KILL of the first, a start runs.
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
# At once: below the 10 s the second would wait for a first that does not answer (a busy machine
# may take some seconds to start a process, never ten).
[ "$took" -lt 9000 ] || fail "handing over took $took ms"
grep -qF "canRunApplication>" "$T/second.out" || fail "no hand-over line: $(cat "$T/second.out")"
wait_trace "fileOpenImpl $T/c.jpg"
[ "$(grep -o "fileOpenImpl $T/[abc].jpg" "$T/trace" | tr '\n' ' ')" = \
  "fileOpenImpl $T/a.jpg fileOpenImpl $T/b.jpg fileOpenImpl $T/c.jpg " ] ||
  fail "files not received in order"

# A thousand paths (about 130 KB, twice the 64 KB request line) arrive, all and in order.
long="$T/a-folder-name-long-enough-to-make-the-request-line-overflow/and-a-second-one-as-long-as-that"
set --
i=0
while [ "$i" -lt 1000 ]; do
  set -- "$@" "$long/photo-$i.jpg"
  i=$((i + 1))
done
"$VINTREL" "$@" >"$T/many.out" 2>"$T/many.err" || fail "the hand-over of many paths failed: $(cat "$T/many.err")"
wait_trace "fileOpenImpl $long/photo-999.jpg" 120
# Only the open's own lines: a heartbeat stall line may also name one of them.
grep "^[0-9]* HMMainWindow fileOpenImpl $long/photo-" "$T/trace" >"$T/opened"
[ "$(wc -l <"$T/opened")" -eq 1000 ] || fail "not every path arrived"
grep -o "fileOpenImpl $long/photo-[0-9]*.jpg" "$T/opened" | sed 's/.*photo-//; s/.jpg//' >"$T/order"
seq 0 999 | cmp -s - "$T/order" || fail "the paths did not arrive in order"
set --

# Five requests in one write get five answers.
answers=$(/usr/bin/python3 - "$(find "$ZELK_HOME" -name ServerData.plist | head -n 1)" <<'PY'
import plistlib, socket, sys
d = plistlib.load(open(sys.argv[1], 'rb'))
s = socket.create_connection(('127.0.0.1', d['listen_port']))
s.sendall(b''.join(b'GET /layers?cmd=ping&token=%s HTTP/1.1\r\n\r\n' % d['token'].encode() for _ in range(5)))
s.settimeout(20)
data = b''
while data.count(b'Pong') < 5:
    chunk = s.recv(65536)
    if not chunk:
        break
    data += chunk
print(data.count(b'Pong'))
PY
)
[ "$answers" = 5 ] || fail "pipelined requests got $answers answers"

kill -STOP "$first"
begin=$(now_ms)
"$VINTREL" d.jpg --french >"$T/third.out" 2>"$T/third.err"
third=$?
took=$(($(now_ms) - begin))
kill -CONT "$first"
# Resumed, the first finds that the start gave up and opens nothing of it, as that start said.
wait_trace "the second start has gone; not opened: $PWD/d.jpg --french" 60 "$(log)"
! grep -qF "fileOpenImpl $PWD/d.jpg" "$T/trace" || fail "the first opened what the second said was not opened"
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
