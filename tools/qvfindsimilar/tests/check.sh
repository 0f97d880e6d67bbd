#!/bin/sh
# qvfindsimilar on a fresh home: two planted groups of look-alikes (an original, an exact copy and
# a re-encoded copy, each with its settings sidecar) and an unrelated photo, catalogued; "run" with
# the look-alike method groups each whole (the unrelated photo in none) and, with --automark, marks
# the copies; "resolve --trash --undo" sends the copies with their sidecars to the Trash and puts
# them back byte for byte; "resolve --move NAME --undo" moves them into a subfolder and back, the
# subfolder gone; "resolve --reject" flags them rejected; a usage error exits 2.
# usage: check.sh QVFINDSIMILAR QVCATALOG
set -eu
qf=$1
qc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" XDG_DATA_HOME="$work/home/xdg" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" "$work/p"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v convert >/dev/null || fail "convert (imagemagick) is missing"
cd "$work/p"
for g in 1 2; do
  convert -seed "$g" -size 640x480 plasma:fractal -blur 0x2 -quality 95 "g$g.jpg"
  cp "g$g.jpg" "g$g copy.jpg"
  convert "g$g.jpg" -quality 60 "g$g q60.jpg"
  touch -d '2 days ago' "g$g copy.jpg" "g$g q60.jpg"
  for f in "g$g" "g$g copy" "g$g q60"; do printf 'settings of %s\n' "$f" >"$f.zelk"; done
done
convert -seed 77 -size 640x480 plasma:fractal -blur 0x2 -quality 95 other.jpg
mkdir -p "$work/kept" && cp -p ./*.jpg ./*.zelk "$work/kept/"
"$qc" add "$work/p" >/dev/null || fail "qvcatalog add"
out=$("$qf" run --method 2 --match-level 2 --time-gap 0 --automark --folder "$work/p" 2>/dev/null) || fail "run: $out"
echo "$out" | grep -q '"photos":6,"result":0' || fail "run found: $out"
echo "$out" | grep -q 'other.jpg' && fail "the unrelated photo was grouped: $out"
for g in 1 2; do
  echo "$out" | grep -q "\"checked\":false,\"path\":\"$work/p/g$g.jpg\"" || fail "g$g.jpg is not the keeper: $out"
  echo "$out" | grep -q "\"checked\":true,\"path\":\"$work/p/g$g copy.jpg\"" || fail "g$g copy.jpg is not marked: $out"
done
out=$("$qf" resolve --trash --undo "g1 copy.jpg" "g1 q60.jpg" 2>/dev/null) || fail "trash: $out"
echo "$out" | grep -q "\"command\":\"trash\",.*\"photos\":2,\"result\":0" || fail "trash: $out"
echo "$out" | grep -q "\"command\":\"undo trash\",.*\"photos\":2,\"result\":0" || fail "its undo: $out"
for f in "g1 copy.jpg" "g1 copy.zelk" "g1 q60.jpg" "g1 q60.zelk"; do cmp -s "$f" "$work/kept/$f" || fail "$f is not back as it was"; done
find "$ZELK_HOME" -path '*/Trash/files/g1 copy.jpg' | grep -q . && fail "g1 copy.jpg is still in the Trash"
out=$("$qf" resolve --move burst "g2 copy.jpg" "g2 q60.jpg" 2>/dev/null) || fail "move: $out"
[ -f "burst/g2 copy.jpg" ] && [ -f "burst/g2 q60.zelk" ] && [ ! -e "g2 copy.jpg" ] || fail "the move did not move"
out=$("$qf" resolve --move burst2 --undo g1.jpg "g1 copy.jpg" 2>/dev/null) || fail "move and undo: $out"
[ -f "g1 copy.jpg" ] && [ ! -e burst2 ] || fail "the move's undo left burst2 or not g1 copy.jpg"
out=$("$qf" resolve --reject "g1 q60.jpg" 2>/dev/null) || fail "reject: $out"
"$qc" get "$work/p/g1 q60.jpg" | grep -q '"flags":2\b' || fail "g1 q60.jpg is not flagged rejected: $("$qc" get "$work/p/g1 q60.jpg")"
cmp -s "g1 q60.jpg" "$work/kept/g1 q60.jpg" || fail "the reject changed the photo"
set +e
"$qf" resolve --bogus x >/dev/null 2>&1
[ $? -eq 2 ] || fail "a usage error does not exit 2"
echo "qvfindsimilar: ok"
