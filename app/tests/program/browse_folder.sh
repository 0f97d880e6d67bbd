#!/bin/sh
# Under an X server: a folder of 60 photos, one rated 5 and one rated 2, opens in the browse
# module sorted by rating, descending (the sort the settings store): the first screen is reported
# complete once, its cells in grid order with the rated photos first, side by side, the longest
# main-thread gap named and openContainer's return timed; the screen is
# kept as <build>/screenshots/browse_folder.png. SIGTERM ends it with 0, and the fast-browse disk
# cache holds at least the visible cells.
. "$(dirname "$0")/lib.sh"
browse_fresh
i=1
while [ "$i" -le 60 ]; do
  /usr/bin/convert -size 640x480 "xc:rgb($((i * 37 % 256)),$((i * 91 % 256)),$((i * 53 % 256)))" "$P0/p$i.jpg" ||
    fail "no convert"
  i=$((i + 1))
done
# The folder is catalogued and rated before the program starts, by the catalogue tool.
QC=${QVCATALOG:-$(dirname "$VINTREL")/../tools/qvcatalog/qvcatalog}
[ -x "$QC" ] || fail "no $QC (build qvcatalog)"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 5 "$P0/p37.jpg" >/dev/null || fail "qvcatalog set p37"
"$QC" set --rating 2 "$P0/p5.jpg" >/dev/null || fail "qvcatalog set p5"
"$QS" set BrowseSortType 7 --as int >/dev/null || fail "qvsettings BrowseSortType"
"$QS" set BrowseSortAscending false --as bool >/dev/null || fail "qvsettings BrowseSortAscending"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
# The first screen's block of lines (its cells, the options bar, the controls) ends with the
# preview request's line: read once it is all there.
wait_trace "browse: preview request" 60
[ "$(grep -c '^[0-9]* browse: first screen complete' "$T/trace")" -eq 1 ] || fail "the first screen reported more than once"
line=$(grep 'browse: first screen complete' "$T/trace")
cells=$(echo "$line" | sed -n 's/.* ms, \([0-9]*\) cells, longest main-thread gap \([0-9]*\) ms$/\1/p')
[ -n "$cells" ] && [ "$cells" -gt 0 ] || fail "first-screen line: $line"
[ "$(grep -c '^[0-9]* browse: cell ' "$T/trace")" -ge "$cells" ] || fail "fewer cell lines than cells"
# The longest gap is named (the step and the event that took most of it), and openContainer's
# return is timed from openKey.
gap=$(echo "$line" | sed -n 's/.*longest main-thread gap \([0-9]*\) ms$/\1/p')
grep -q "browse: longest main-thread gap $gap ms: \(step\|no named step\).*" "$T/trace" || fail "the longest gap is not named"
grep -q "browse: openContainer [0-9]* ms after openKey\$" "$T/trace" || fail "no openContainer line"
grep -q "browse: cell 0 -\{0,1\}[0-9]* -\{0,1\}[0-9]* [0-9]* [0-9]* $P0/p37.jpg\$" "$T/trace" || fail "cell 0 is not p37"
grep -q "browse: cell 1 -\{0,1\}[0-9]* -\{0,1\}[0-9]* [0-9]* [0-9]* $P0/p5.jpg\$" "$T/trace" || fail "cell 1 is not p5"
# Cell 0 lies left of cell 1 on the same row, both of one size.
set -- $(grep "browse: cell 0 " "$T/trace" | awk '{ print $5, $6, $7, $8 }')
x0=$1 y0=$2 w0=$3 h0=$4
set -- $(grep "browse: cell 1 " "$T/trace" | awk '{ print $5, $6, $7, $8 }')
[ "$1" -gt "$x0" ] && [ "$2" -eq "$y0" ] && [ "$3" -eq "$w0" ] && [ "$4" -eq "$h0" ] || fail "cells 0 and 1 are not side by side"
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
screenshot browse_folder >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# The first visit filled the fast-browse cache with at least the visible cells.
db=$(find "$ZELK_HOME" -name FastBrowse.db | head -n 1)
[ -n "$db" ] || fail "no FastBrowse.db"
[ "$(sqlite3 "$db" 'select count(*) from entry')" -ge "$cells" ] || fail "fewer fast-browse entries than cells"
