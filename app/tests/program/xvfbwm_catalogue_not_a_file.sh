#!/bin/sh
# Under an X server with a window manager: the catalogue's name (ExploreService/Core/catalog.sqlite)
# taken by what holds no catalogue: a folder, a link to a device, a link that leads nowhere. Each
# start opens its window, says once in a box what was set aside unread and where (no question
# before it: nothing is read), and keeps it as it was (the link renamed, its target untouched).
# A link to a catalogue kept elsewhere is followed: the start opens it without a word and the grid
# shows its photos. The boxes are kept as <build>/screenshots/catalogue_not_a_file/<kind>.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/catalogue_not_a_file
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 6 320x240
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
db=$(find "$ZELK_HOME" -path '*/ExploreService/Core/catalog.sqlite' | head -n 1)
[ -n "$db" ] || fail "no catalogue file"
core=$(dirname "$db")
mkdir -p "$T/disk" && mv "$db" "$T/disk/catalog.sqlite" && rm -f "$db.closed" "$db-wal" "$db-shm" ||
  fail "cannot move the catalogue"

seen=0
# not_a_file KIND: the start over KIND in the catalogue's place.
not_a_file() {
  rm -rf "$db"
  # What was set aside before this start: a name set aside keeps the time its thing was made at,
  # which can be the very tick of the last look, so the new one is told by its name.
  find "$core" -maxdepth 1 -name 'catalog.sqlite.damaged-*' ! -name '*-wal' >"$T/aside-before"
  case "$1" in
    folder) mkdir "$db" ;;
    device) ln -s /dev/zero "$db" ;;
    nowhere) ln -s "$T/gone.sqlite" "$db" ;;
  esac || fail "$1: cannot make it"
  start_only
  box=$(wait_window 120 --onlyvisible --name '^Photo Catalog Recovered$') || fail "$1: no box after the start"
  sleep 0.5
  screenshot "catalogue_not_a_file/$1" >/dev/null
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_trace "HMApplication did finish launching end>" 120
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
  seen=$((seen + 1))
  told=$(grep -c "The catalog of photos could not be opened: the catalogue was" "$(log)")
  [ "$told" -eq "$seen" ] || fail "$1: told $told times in all, $seen expected"
  aside=$(find "$core" -maxdepth 1 -name 'catalog.sqlite.damaged-*' ! -name '*-wal' | grep -vxF -f "$T/aside-before" |
    sort | tail -n 1)
  [ -n "$aside" ] || fail "$1: nothing set aside"
  case "$1" in
    folder) [ -d "$aside" ] && [ ! -L "$aside" ] || fail "folder: not kept as a folder" ;;
    device) [ "$(readlink "$aside")" = /dev/zero ] || fail "device: the link was not kept" ;;
    nowhere) [ "$(readlink "$aside")" = "$T/gone.sqlite" ] || fail "nowhere: the link was not kept" ;;
  esac
  [ -f "$db" ] && [ ! -L "$db" ] || fail "$1: no new catalogue in its place"
}
not_a_file folder
not_a_file device
not_a_file nowhere

# A link to the catalogue on the other disk: opened as it is, no box, its photos in the grid.
rm -f "$db" "$db.closed" "$db-wal" "$db-shm"
ln -s "$T/disk/catalog.sqlite" "$db" || fail "link"
start
wait_trace "browse: grid filled 6" 120
screenshot "catalogue_not_a_file/linked" >/dev/null
windows --onlyvisible --name '^Photo Catalog Recovered$' | grep -q . && fail "linked: a box was shown"
stop TERM
[ "$STATUS" -eq 0 ] || fail "linked: exit status $STATUS"
[ -L "$db" ] || fail "linked: the link was replaced"
echo PASS
