#!/bin/sh
# qvbatch folder over a small generated tree under a fresh ZELK_HOME: usage errors exit 2; a run
# with a file that is not a photo exits 1 with one JSON line per file written and per failure and
# the summary's counts; the names the rules build, the mirrored subfolder and the long edge on
# disk; a second run keeps both files of one name.
set -u
QB=$1
T=$(mktemp -d) || exit 1
trap 'rm -rf "$T"' EXIT
export ZELK_HOME="$T/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" "$T/src/sub" "$T/out"
fail() { echo "FAIL: $*" >&2; exit 1; }
convert -size 800x600 plasma:fractal "$T/src/a.jpg" && convert -size 600x900 xc:teal "$T/src/sub/b.png" || fail "no convert"
echo "no photo" >"$T/src/c.jpg"
"$QB" folder "$T/src" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no --dest is a usage error"
"$QB" folder "$T/src" --dest "$T/out" --format gif >/dev/null 2>&1; [ $? -eq 2 ] || fail "gif is a usage error"
"$QB" folder "$T/src" --dest "$T/out" --name date:nonsense >/dev/null 2>&1; [ $? -eq 2 ] || fail "a date option it lacks"
"$QB" folder "$T/src" --dest "$T/out" --subfolders --mirror --long-edge 300 --name current --name text:_w \
  --name serial:01 --format jpg --quality 80 >"$T/run.json" 2>"$T/err"
[ $? -eq 1 ] || fail "a failed file exits 1: $(cat "$T/err")"
grep -q '"failed":"[^"]*/c.jpg"' "$T/run.json" || fail "the failure is not named: $(cat "$T/run.json")"
tail -n 1 "$T/run.json" | grep -q '"completed":2,"failed":1,"found":3' || fail "summary: $(tail -n 1 "$T/run.json")"
[ -f "$T/out/a_w01.jpg" ] && [ -f "$T/out/sub/b_w03.jpg" ] || fail "names: $(cd "$T/out" && find . -type f)"
[ "$(identify -format '%w %h' "$T/out/a_w01.jpg")" = "300 225" ] || fail "a_w01.jpg is $(identify -format '%w %h' "$T/out/a_w01.jpg")"
[ "$(identify -format '%w %h' "$T/out/sub/b_w03.jpg")" = "200 300" ] || fail "b_w03.jpg has the wrong size"
rm "$T/src/c.jpg"
"$QB" folder "$T/src" --dest "$T/out" --name current --format jpg >/dev/null 2>&1 || fail "the second run"
"$QB" folder "$T/src" --dest "$T/out" --name current --format jpg >/dev/null 2>&1 || fail "the third run"
[ -f "$T/out/a.jpg" ] && [ -f "$T/out/a 1.jpg" ] || fail "Keep Both: $(ls "$T/out")"
echo ok
