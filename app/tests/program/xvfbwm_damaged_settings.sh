#!/bin/sh
# Under an X server with a window manager: the store of the photos' edits (NDService/Settings.db)
# damaged while the program was closed, in each of the ways a file can be: its last quarter cut off
# (the first photos' rows lie past the tables' own first pages), its header overwritten, a FIFO, a
# link to a device, a folder. Each start opens its window all the same, says once in a box how many
# photos' edits were kept and where the damaged store lies, keeps the damaged store aside as it was,
# and the edits that could be read are there (hmdoc reads them back). The boxes are kept as
# <build>/screenshots/damaged_settings/<kind>.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
SHOTS=$SCREENSHOTS/damaged_settings
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 8 320x240
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
for i in 1 2 3 4 5 6 7 8; do
  "$HMDOC" edit-session "$P0/p$i.jpg" --set ToneEnhancerExposure=0.$i --save settings >/dev/null ||
    fail "edit-session p$i"
done
db=$(find "$ZELK_HOME" -path '*/NDService/Settings.db' | head -n 1)
[ -n "$db" ] || fail "no settings store"
nd=$(dirname "$db")
cp -a "$nd" "$T/nd.whole" || fail "copy"

# edited: how many of the eight photos' exposures read back.
edited() {
  ed_n=0
  for i in 1 2 3 4 5 6 7 8; do
    "$HMDOC" edit-session "$P0/p$i.jpg" --print-settings 2>/dev/null | grep -q "ToneEnhancerExposure" &&
      ed_n=$((ed_n + 1))
  done
  echo "$ed_n"
}
[ "$(edited)" -eq 8 ] || fail "the edits were not stored"

# damaged KIND AT_LEAST: the program's start over the store damaged as KIND.
damaged() {
  rm -rf "$nd" && cp -a "$T/nd.whole" "$nd" || fail "$1: restore"
  case "$1" in
    short) truncate -s $(($(stat -c %s "$db") * 3 / 4)) "$db" ;;
    header) printf '%0100d' 0 | dd of="$db" bs=100 count=1 conv=notrunc 2>/dev/null ;;
    fifo) rm -f "$db" && mkfifo "$db" ;;
    device) rm -f "$db" && ln -s /dev/zero "$db" ;;
    folder) rm -f "$db" && mkdir "$db" ;;
  esac || fail "$1: cannot damage the store"
  [ "$1" = header ] || [ "$1" = short ] && cp "$db" "$T/damaged.db"
  start_only
  box=$(wait_window 120 --onlyvisible --name '^Photo Edits Recovered$') || fail "$1: no box after the start"
  sleep 0.5
  screenshot "damaged_settings/$1" >/dev/null
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_trace "HMApplication did finish launching end>" 120
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
  told=$(grep -c "The store of your photos' edits" "$(log)")
  [ "$told" -eq "$seen" ] || fail "$1: the log told it $((told - seen + 1)) times"
  seen=$((seen + 1))
  aside=$(find "$nd" -maxdepth 1 -name 'Settings.db.damaged-*' ! -name '*-wal' ! -name '*-shm' | head -n 1)
  [ -n "$aside" ] || [ -L "$aside" ] || fail "$1: the damaged store was not kept"
  case "$1" in
    short | header) cmp -s "$aside" "$T/damaged.db" || fail "$1: the damaged store was not kept as it was" ;;
    fifo) [ -p "$aside" ] || fail "fifo: not kept as a FIFO" ;;
    device) [ "$(readlink "$aside")" = /dev/zero ] || fail "device: the link was not kept" ;;
    folder) [ -d "$aside" ] || fail "folder: not kept as a folder" ;;
  esac
  [ -f "$db" ] && [ ! -L "$db" ] || fail "$1: no new store in its place"
  n=$(edited)
  [ "$n" -ge "$2" ] || fail "$1: $n photos' edits read back, $2 expected"
  echo "$1: $n of 8 photos' edits kept"
}
seen=1
damaged header 8
damaged short 1
damaged fifo 0
damaged device 0
damaged folder 0
echo PASS
