#!/bin/sh
# verify reports on the catalogue it was asked about: one whose header was overwritten is set aside
# by the start, and verify's JSON says so, why, how much was salvaged (every photo, with its
# marks), what SQLite's integrity check and the catalogue's own checks found in the kept file, and
# that the new catalogue is sane; a folder in the catalogue's place is said to be no file. A whole
# catalogue verifies sane with no findings.
#   verify_set_aside.sh QVCATALOG
set -eu
Q=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
fail() { echo "FAIL: $*"; exit 1; }
"$Q" --datastore "$d/es" gen --photos 400 --seed 5 --root "$d/photos" >/dev/null || fail "gen"
"$Q" --datastore "$d/es" verify >"$d/whole.json" || fail "a whole catalogue: $(cat "$d/whole.json")"
db="$d/es/Core/catalog.sqlite"
printf '%0100d' 0 | dd of="$db" bs=100 count=1 conv=notrunc 2>/dev/null
status=0
"$Q" --datastore "$d/es" verify >"$d/header.json" 2>"$d/header.err" || status=$?
[ "$status" = 1 ] || fail "verify of a set-aside catalogue answered $status"
mkdir -p "$d/es2/Core/catalog.sqlite"
"$Q" --datastore "$d/es2" verify >"$d/folder.json" 2>/dev/null || true
/usr/bin/python3 - "$d" <<'PY' || exit 1
import json, sys
d = sys.argv[1]
whole = json.load(open(d + "/whole.json"))
assert whole["sane"] and whole["findings"] == [], whole
h = json.load(open(d + "/header.json"))
assert h["set_aside"] and not h["sane"], h
assert h["path"].startswith(d + "/es/Core/catalog.sqlite.damaged-"), h
assert h["why"] and h["findings"], h
s = h["salvaged"]
assert s["photos"] == s["of"] == s["with_marks"] and s["photos"] >= 400, s
assert h["catalogue"]["sane"] and h["catalogue"]["findings"] == [], h
f = json.load(open(d + "/folder.json"))
assert f["set_aside"] and f["salvaged"]["not_a_file"] and "folder" in f["why"], f
print("PASS")
PY
