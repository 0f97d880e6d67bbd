#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: the grid of Pictures
# shown and left alone while three files grow by a line every 40 ms (at the home's top, in its
# hidden ".cache" and in Pictures). Over 30 quiet seconds the folders pane rescans at most three
# times ("scans to perform" lines of the log) and the program uses under 2 % of a processor (6 %
# in a sanitizer build, whose code runs several times slower). IDLE_SECONDS shortens the wait.
# The screen at the end is <build>/screenshots/browse_idle_writers.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
coloured_photos "$P0" 3 320x240
mkdir -p "$ZELK_HOME/.cache" || fail "cannot make .cache"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
L=$(log)
[ -n "$L" ] || fail "no log in the home"
scans() { grep -c "scans to perform" "$L"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$P/stat"; }
# The start's own scans are over once the sources pane has been quiet for two seconds.
settle_deadline=$(($(now_ms) + 60000))
n=$(scans)
quiet=0
while [ "$quiet" -lt 4 ]; do
  sleep 0.5
  m=$(scans)
  if [ "$m" = "$n" ]; then quiet=$((quiet + 1)); else quiet=0; n=$m; fi
  [ "$(now_ms)" -lt "$settle_deadline" ] || fail "the start's scans did not end ($m lines)"
done

# writer FILE: a line every 40 ms, until the test ends it.
writers=
writer() {
  (i=0; while :; do echo "line $i" >>"$1"; i=$((i + 1)); sleep 0.04; done) &
  writers="$writers $!"
}
stop_writers() {
  for w in $writers; do kill "$w" 2>/dev/null; done
  writers=
}
trap 'stop_writers; cleanup' EXIT
writer "$ZELK_HOME/notes.txt"
writer "$ZELK_HOME/.cache/x.log"
writer "$P0/notes.txt"

seconds=${IDLE_SECONDS:-30}
n0=$(scans)
c0=$(ticks)
t0=$(now_ms)
sleep "$seconds"
c1=$(ticks)
t1=$(now_ms)
n1=$(scans)
stop_writers
screenshot browse_idle_writers >/dev/null
kill -0 "$P" 2>/dev/null || fail "the program ended while idle"
cpu_ms=$(((c1 - c0) * 1000 / $(getconf CLK_TCK)))
wall_ms=$((t1 - t0))
lines=$((n1 - n0))
echo "idle $wall_ms ms with three growing files: $lines scan lines, $cpu_ms ms processor ($((cpu_ms * 1000 / wall_ms)) per mille)"
limit=20
grep -q __asan_init "$VINTREL" 2>/dev/null && limit=60
[ "$lines" -le 3 ] || fail "$lines \"scans to perform\" lines in $seconds s: $(grep "scans to perform" "$L" | tail -n 3)"
[ $((cpu_ms * 1000)) -lt $((wall_ms * limit)) ] || fail "$cpu_ms ms of processor in $wall_ms ms idle (limit $limit per mille)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
