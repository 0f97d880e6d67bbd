#!/bin/sh
# Writers started together on a fresh home (two add and one gen, twenty rounds): every command
# answers 0, no catalogue is judged damaged or put aside, and the catalogue holds what all three
# wrote.
#   concurrent_writers.sh QVCATALOG [ROUNDS]
set -eu
Q=$1
rounds=${2:-20}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$d/a" "$d/b"
for i in 1 2 3; do printf 'x' >"$d/a/a$i.jpg"; printf 'y' >"$d/b/b$i.jpg"; done
r=0
while [ "$r" -lt "$rounds" ]; do
  r=$((r + 1))
  es="$d/es$r"
  "$Q" --datastore "$es" add "$d/a" >"$d/o1" 2>&1 &
  p1=$!
  "$Q" --datastore "$es" add "$d/b" >"$d/o2" 2>&1 &
  p2=$!
  "$Q" --datastore "$es" gen --photos 500 --albums 1 --seed "$r" --root "$d/gen$r" >"$d/o3" 2>&1 &
  p3=$!
  s1=0; s2=0; s3=0
  wait "$p1" || s1=$?
  wait "$p2" || s2=$?
  wait "$p3" || s3=$?
  [ "$s1$s2$s3" = 000 ] || fail "round $r: exit $s1 $s2 $s3: $(cat "$d/o1" "$d/o2" "$d/o3")"
  aside=$(ls "$es/Core" | grep -c 'damaged' || true)
  [ "$aside" = 0 ] || fail "round $r: a catalogue was put aside: $(ls "$es/Core")"
  "$Q" --datastore "$es" info >"$d/info" 2>&1 || fail "round $r: info failed: $(cat "$d/info")"
  # 500 generated photos (with about 5 % raw files' JPEGs and 1 % versions) and the six added.
  photos=$(sed -n 's/.*"photos":\([0-9]*\).*/\1/p' "$d/info")
  roots=$(sed -n 's/.*"roots":\([0-9]*\).*/\1/p' "$d/info")
  [ "$roots" = 3 ] || fail "round $r: $roots roots: $(cat "$d/info")"
  [ "$photos" -ge 506 ] || fail "round $r: $photos photos: $(cat "$d/info")"
done
echo "PASS: $rounds rounds"
