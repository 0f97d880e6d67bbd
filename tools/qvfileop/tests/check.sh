#!/bin/sh
# qvfileop on a fresh home: photos with their sidecars moved into a folder with a name taken there
# (Replace: the one there into the Trash, back at its place after --undo), a raw with its JPEG twin
# copied, trashed and put back by --undo, each checked on disk; a usage error exits 2.
# usage: check.sh QVFILEOP
set -eu
qf=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" XDG_DATA_HOME="$work/home/xdg" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" "$work/s/Sub"
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work/s"
for n in a b; do
  printf 'photo %s' "$n" >"$n.jpg"
  printf 'xmp %s' "$n" >"$n.xmp"
  printf 'settings %s' "$n" >"$n.zelk"
done
printf 'theirs' >Sub/b.jpg
out=$("$qf" move a.jpg b.jpg Sub 2>/dev/null) && fail "a taken name answered Stop moved: $out"
echo "$out" | grep -q '"result":1007' || fail "Stop: $out"
[ -f a.jpg ] && [ "$(cat Sub/b.jpg)" = theirs ] || fail "Stop changed the files"
out=$("$qf" --undo --answer Replace move a.jpg b.jpg Sub 2>/dev/null) || fail "Replace and its undo: $out"
echo "$out" | grep -q '"command":"undo move".*"result":0' || fail "the undo: $out"
[ "$(cat b.jpg)" = "photo b" ] && [ -f a.zelk ] && [ "$(cat Sub/b.jpg)" = theirs ] || fail "the undo did not put both back"
out=$("$qf" --answer Replace move a.jpg b.jpg Sub 2>/dev/null) || fail "Replace: $out"
[ "$(cat Sub/b.jpg)" = "photo b" ] && [ "$(cat Sub/b.zelk)" = "settings b" ] && [ ! -e a.jpg ] || fail "Replace did not move"
find "$ZELK_HOME" -path '*/Trash/files/b.jpg' -exec cat {} + | grep -q theirs || fail "the replaced file is not in the Trash"
printf 'raw' >r.dng
printf 'twin' >r.jpg
out=$("$qf" --undo copy r.dng Sub 2>/dev/null) || fail "copy: $out"
[ ! -e Sub/r.dng ] && [ ! -e Sub/r.jpg ] && [ -f r.jpg ] || fail "the copy's undo left Sub/r.*"
out=$("$qf" --undo trash r.dng 2>/dev/null) || fail "trash: $out"
[ "$(cat r.dng)" = raw ] && [ "$(cat r.jpg)" = twin ] || fail "the put-back did not bring r.dng and r.jpg"
set +e
"$qf" frobnicate x >/dev/null 2>&1
[ $? -eq 2 ] || fail "a usage error does not exit 2"
echo "qvfileop: all checks passed"
