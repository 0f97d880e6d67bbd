#!/bin/sh
# qvbatch portrait and qvcatalog get --settings over a small tree, in a home of its own: the photo
# in the folder and the one in its subfolder get "name_Zelk.jpg", then "name_Zelk_1.jpg" (never
# the hidden photo nor one two levels down, never a copy of an earlier run); "--settings no"
# leaves the photos without settings, "yes" stores them (a record of the edit module), a face
# outside its photo fails that photo alone (1005) and the others go on; a path the catalogue
# does not hold answers 1016.
# Usage: portrait_tool.sh QVBATCH QVCATALOG
set -eu
QB=$1 QC=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export ZELK_HOME="$T/home" QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$ZELK_HOME" "$T/r/sub/deeper"
for f in r/a r/sub/b; do /usr/bin/convert -size 640x480 plasma:fractal "$T/$f.jpg"; done
/usr/bin/convert -size 64x64 xc:gray "$T/r/.h.jpg"
/usr/bin/convert -size 64x64 xc:gray "$T/r/sub/deeper/d.jpg"
echo '[]' >"$T/f.json"
"$QC" add "$T/r" >/dev/null || fail "qvcatalog add"
names() { (cd "$T/r" && find . -name '*_Zelk*' | sort | tr '\n' ' '); }
"$QB" portrait --faces "$T/f.json" --format jpg --settings no "$T/r" >"$T/1.out" 2>/dev/null || fail "first run"
[ "$(names)" = "./a_Zelk.jpg ./sub/b_Zelk.jpg " ] || fail "first run made $(names)"
tail -n 1 "$T/1.out" | grep -q '"photos":2,"written":2' || fail "first summary $(tail -n 1 "$T/1.out")"
"$QB" portrait --faces "$T/f.json" --format jpg --settings no "$T/r" >/dev/null 2>&1 || fail "second run"
[ "$(names)" = "./a_Zelk.jpg ./a_Zelk_1.jpg ./sub/b_Zelk.jpg ./sub/b_Zelk_1.jpg " ] || fail "second run made $(names)"
[ "$(identify -format '%wx%h' "$T/r/a_Zelk_1.jpg")" = 640x480 ] || fail "the copy is not the photo's size"
[ "$("$QC" get --settings "$T/r/a.jpg")" = none ] || fail "No stored settings"
# Yes: the photo's settings are the edit, with the face file's faces; a face past b's edge fails b.
printf '[{"path":"%s","faces":[[10,10,100,100]]},{"path":"%s","faces":[[600,10,100,100]]}]' \
  "$T/r/a.jpg" "$T/r/sub/b.jpg" >"$T/g.json"
"$QB" portrait --faces "$T/g.json" --format png --settings yes "$T/r" >"$T/3.out" 2>/dev/null || fail "third run"
grep -q "\"faces\":1,\"output\":\"$T/r/a_Zelk.png\",\"result\":0" "$T/3.out" || fail "a: $(cat "$T/3.out")"
grep -q '"output":null,"result":1005,"source":"'"$T/r/sub/b.jpg" "$T/3.out" || fail "b: $(cat "$T/3.out")"
tail -n 1 "$T/3.out" | grep -q '"failed":1' || fail "third summary $(tail -n 1 "$T/3.out")"
"$QC" get --settings "$T/r/a.jpg" | grep -q '"sha256":"[0-9a-f]\{64\}"' || fail "Yes stored no settings"
[ "$("$QC" get --settings "$T/r/sub/b.jpg")" = none ] || fail "the failed photo got settings"
"$QC" get --settings "$T/r/missing.jpg" | grep -q '"error":1016' || fail "an uncatalogued path"
"$QB" portrait --format jpg "$T/r" >/dev/null 2>&1 && fail "no --faces accepted"
[ $? -eq 2 ] || fail "a usage error is not 2"
echo "ok"
