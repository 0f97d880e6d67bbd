#!/bin/sh
# Under an X server: a quit (SIGTERM) while the browse grid lists a folder never seen (20,000
# files, so that the listing still runs when the signal comes, even in a release build), of more
# files than the catalogue announces one by one, ends the program with 0 at once: the listing is
# the window's own work, not a task the user started, so no "Quit Confirmation" is asked.
. "$(dirname "$0")/lib.sh"
browse_fresh
/usr/bin/convert -size 64x48 "xc:rgb(40,90,140)" "$T/one.jpg" || fail "no convert"
/usr/bin/python3 - "$T/one.jpg" "$P0" <<'PY' || fail "cannot fill Pictures"
import shutil, sys
for i in range(20000):
    shutil.copyfile(sys.argv[1], "%s/p%05d.jpg" % (sys.argv[2], i))
PY
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
start
wait_trace "browse: openContainer" 120
filled_before=$(grep -c '^[0-9]* browse: grid filled' "$T/trace")
stop_start=$(now_ms)
kill -TERM "$P"
# A question would hold the program until someone answered it.
while kill -0 "$P" 2>/dev/null; do
  if [ $(($(now_ms) - stop_start)) -ge 30000 ]; then
    kill -KILL "$P"
    fail "the quit during the listing did not end the program in 30 s (a question asked?)"
  fi
  sleep 0.05
done
wait "$P"
STATUS=$?
P=
[ "$filled_before" -eq 0 ] || fail "the listing had ended before the quit: nothing was checked"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
