#!/bin/sh
# Under an X server: the catalogue of twelve photos in Pictures (three of them rated), cut short
# while the program was closed. The start after the cut asks whether to recover (its box promises
# no backup), opens, says in a box and in the log how many photos came back and where the damaged
# catalogue is kept, and the grid shows the twelve photos; the ratings came back and the damaged
# file is kept as it was. The screens are kept as <build>/screenshots/damaged_catalogue_box.png
# and damaged_catalogue.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
catalogue_tool
qvcatalog=$QC
coloured_photos "$P0" 12 320x240
"$qvcatalog" add "$P0" >/dev/null || fail "qvcatalog add"
for i in 2 5 9; do "$qvcatalog" set --rating 4 "$P0/p$i.jpg" || fail "qvcatalog set"; done
db=$(find "$ZELK_HOME" -path '*/ExploreService/Core/catalog.sqlite' | head -n 1)
[ -n "$db" ] || fail "no catalogue file"
# Its last page cut off: the header counts a page the file does not hold.
size=$(stat -c %s "$db")
truncate -s $((size - 4096)) "$db" || fail "cannot cut the catalogue"
cp "$db" "$T/cut.sqlite"

start_only
question=$(wait_window 120 --onlyvisible --name '^Recover Photo Catalog\?$') || fail "no recovery question"
xdotool windowfocus --sync "$question"
xdotool key Return
told=$(wait_window 120 --onlyvisible --name '^Photo Catalog Recovered$') || fail "no box after the recovery"
wait_trace "The catalog of photos was damaged." 60 "$(log)"
line=$(grep -F "The catalog of photos was damaged." "$(log)" | head -n 1)
case "$line" in
  *"12 of 12 photos came back, each with its ratings"*) ;;
  *) fail "the log's recovery line: $line" ;;
esac
screenshot damaged_catalogue_box >/dev/null
xdotool windowfocus --sync "$told"
xdotool key Return
wait_trace "HMApplication did finish launching end>" 120
wait_trace "browse: grid filled 12" 120
wait_trace "browse: thumbnails" 120
wait_trace "browse: first screen complete" 120
screenshot damaged_catalogue >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
aside=$(find "$(dirname "$db")" -name 'catalog.sqlite.damaged-*' ! -name '*-wal' ! -name '*-shm' | head -n 1)
[ -n "$aside" ] || fail "the damaged catalogue was not kept"
cmp -s "$aside" "$T/cut.sqlite" || fail "the damaged catalogue was not kept as it was"
grep -qF "$aside" "$(log)" || fail "the log does not say where the damaged catalogue is kept"
for i in 2 5 9; do
  "$qvcatalog" get "$P0/p$i.jpg" | grep -q '"rating":4' || fail "p$i.jpg's rating did not come back"
done
