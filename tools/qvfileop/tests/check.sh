#!/bin/sh
# qvfileop on a fresh home: photos with their sidecars moved into a folder with a name taken there
# (Replace: the one there into the Trash, back at its place after --undo), a raw with its JPEG twin
# copied, trashed and put back by --undo, each checked on disk; several photos renamed from one
# template and back; a usage error exits 2.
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
# batch-rename: a raw and its twin share one number, sidecars follow, --undo puts every name back;
# a name that would leave the folder and two files given one name are refused, nothing moved.
mkdir -p "$work/b" && cd "$work/b"
printf 'p' >p.jpg && printf 'px' >p.xmp && printf 'q' >q.jpg && printf 'raw' >r.dng && printf 'twin' >r.jpg
out=$("$qf" batch-rename --template 'x-{seq_nnn}' --start 7 --dry-run p.jpg r.dng r.jpg q.jpg 2>/dev/null) || fail "dry run: $out"
echo "$out" | grep -q '"from":"[^"]*/r.jpg","to":"[^"]*/x-008.jpg"' || fail "the twin's number: $out"
[ -f p.jpg ] && [ ! -e x-007.jpg ] || fail "a dry run renamed"
out=$("$qf" --undo batch-rename --template 'x-{seq_nnn}' --start 7 p.jpg r.dng r.jpg q.jpg 2>/dev/null) || fail "rename: $out"
echo "$out" | grep -q '"command":"undo batch-rename".*"result":0' || fail "the undo: $out"
[ "$(cat p.xmp)" = px ] && [ "$(cat r.jpg)" = twin ] && [ ! -e x-007.jpg ] || fail "the undo did not put every name back"
out=$("$qf" batch-rename --template 'x-{seq_nnn}' p.jpg r.dng r.jpg q.jpg 2>/dev/null) || fail "rename: $out"
[ "$(cat x-001.jpg)" = p ] && [ "$(cat x-001.xmp)" = px ] && [ "$(cat x-002.dng)" = raw ] && [ "$(cat x-002.jpg)" = twin ] &&
  [ "$(cat x-003.jpg)" = q ] || fail "the names on disk: $(ls)"
for template in '../{filename}' 'same'; do
  out=$("$qf" batch-rename --template "$template" x-001.jpg x-003.jpg 2>/dev/null) && fail "$template was taken: $out"
  echo "$out" | grep -q '"refused"' || fail "no refusal for $template: $out"
  [ -f x-001.jpg ] && [ -f x-003.jpg ] || fail "$template moved files"
done
cd "$work/s"
set +e
"$qf" frobnicate x >/dev/null 2>&1
[ $? -eq 2 ] || fail "a usage error does not exit 2"
echo "qvfileop: all checks passed"
