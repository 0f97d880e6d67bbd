#!/bin/sh
# qvgrid show over a small folder under the X server the caller started: a folder never catalogued
# is listed from its directory entries and its first screen completes with every visible cell's
# picture; the loader then reads the files' own metadata (a rating written into one photo arrives in
# the catalogue); a second run finds the folder catalogued and shows the same keys; the modal road
# (--sync) gives the same first screen in a fresh home.
#   show.sh QVGRID QVCATALOG
set -eu
G=$1
C=$2
d=$(mktemp -d)
trap 'kill -TERM "${pid:-}" 2>/dev/null || true; rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$2" | tail -1; }

mkdir -p "$d/photos"
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
  /usr/bin/convert -size 320x240 "xc:rgb($((i * 19 % 256)),90,140)" "$d/photos/p$i.jpg"
done
exiftool -q -overwrite_original -XMP:Rating=4 "$d/photos/p3.jpg"
/usr/bin/python3 "$(dirname "$0")/../../../tests/fixtures/rawgen.py" "$d/photos/raw" --bench 4 1024x683 >/dev/null

# first_screen OUT: the run's first-screen line holds every visible cell's picture.
first_screen() {
  grep -q '^first screen complete$' "$1" || fail "no first screen: $(cat "$1")"
  [ "$(field visible "$1")" -gt 0 ] || fail "nothing visible: $(cat "$1")"
  [ "$(field pictures "$1")" = "$(field visible "$1")" ] || fail "not every visible cell has its picture: $(cat "$1")"
  [ "$(field unavailable "$1")" = 0 ] || fail "unavailable pictures: $(cat "$1")"
  # 12 photos and the sub-folder
  [ "$(field keys "$1")" = 13 ] || fail "keys: $(cat "$1")"
}

export ZELK_HOME="$d/home"
mkdir -p "$ZELK_HOME"
"$G" show --folder "$d/photos" --stay >"$d/first.out" 2>"$d/first.err" &
pid=$!
for _ in $(seq 1 1200); do
  grep -q ms_to_catalogue_idle "$d/first.out" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q ms_to_catalogue_idle "$d/first.out" || fail "the loader did not become idle: $(cat "$d/first.out" "$d/first.err")"
kill -TERM "$pid"
wait "$pid" || fail "qvgrid --stay ended with $? after SIGTERM"
pid=
first_screen "$d/first.out"
[ "$(field listed_from_entries "$d/first.out")" = true ] || fail "a folder never seen was not listed from its entries"
"$C" --datastore "$ZELK_HOME/ExploreService" get "$d/photos/p3.jpg" >"$d/p3.json"
[ "$(field rating "$d/p3.json")" = 4 ] || fail "the photo's own rating was not read after the listing: $(cat "$d/p3.json")"

"$G" show --folder "$d/photos" >"$d/second.out" 2>"$d/second.err" || fail "second run: $(cat "$d/second.out" "$d/second.err")"
first_screen "$d/second.out"
[ "$(field listed_from_entries "$d/second.out")" = false ] || fail "a catalogued folder was explored again"

export ZELK_HOME="$d/home-sync"
mkdir -p "$ZELK_HOME"
"$G" show --folder "$d/photos" --sync >"$d/sync.out" 2>"$d/sync.err" || fail "--sync: $(cat "$d/sync.out" "$d/sync.err")"
first_screen "$d/sync.out"
echo "ok"
