#!/bin/sh
# Under an X server: a folder of two photos is shown; another program touches p1 (its times set
# alone, the same bytes) and with no input its cell is renewed; then the folder is renamed away
# and both cells go, leaving the empty grid's "No Photos Found". The screens before and after are
# kept as <build>/screenshots/browse_fresh_gone_{before,touched,after}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
coloured_photos "$P0" 2 640x480
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_trace "browse: preview request" 60
# The folder is watched before another program touches it.
wait_trace "browse: watching $P0" 60
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
grep -q " browse: cell [0-9]* .* $P0/p1.jpg\$" "$T/trace" || fail "no cell of p1.jpg"
screenshot browse_fresh_gone_before >/dev/null
# Another program sets p1's times alone.
touch "$P0/p1.jpg" || fail "no touch"
wait_trace "browse: cell renewed" 30
grep -q " browse: cell renewed [0-9]* [0-9]* $P0/p1.jpg\$" "$T/trace" || fail "the renewed cell is not p1's"
screenshot browse_fresh_gone_touched >/dev/null
# The shown folder goes away.
mv "$P0" "$P0.away" || fail "no rename"
wait_trace "browse: cell removed $P0/p1.jpg" 30
wait_trace "browse: cell removed $P0/p2.jpg" 30
screenshot browse_fresh_gone_after >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
