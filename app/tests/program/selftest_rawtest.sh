#!/bin/sh
# `Vintrel --rawtest=FOLDER` from a fresh home (the greeting never met), without a display and as a
# user without the right to pass permissions: over a CFA DNG, a JPEG and a truncated DNG it exits
# 0 and writes one "RAW_TEST_*.json" into the folder with an entry a file (the DNG read every way
# with its camera and three histogram values; the truncated one with its codes and no histogram),
# opens nothing else; a second run writes a second report beside the first; a folder that does not
# exist exits 2 and a read-only one 1, nothing written in either.
. "$(dirname "$0")/lib.sh"
FIRST_START=1
fresh
DIR="$T/raws"
mkdir -p "$DIR" || fail "mkdir"
/usr/bin/python3 "$(dirname "$0")/../../../tests/fixtures/dnggen.py" cfa "$DIR/chart.dng" --size 160x120 --fill chart \
  --make Zelkon --model "Z Test" --preview-size 160x120 --preview developed:0 || fail "dnggen"
head -c 4000 "$DIR/chart.dng" >"$DIR/truncated.dng" || fail "truncate"
/usr/bin/python3 -c "from PIL import Image; Image.linear_gradient('L').resize((96, 64)).convert('RGB').save('$DIR/plain.jpg')" ||
  fail "PIL"

# rawtest FOLDER: the run's status in RT_STATUS, its standard error in $T/rawtest.err.
rawtest() {
  RT_STATUS=0
  (unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
   unprivileged "$VINTREL" "--rawtest=$1") >"$T/rawtest.out" 2>"$T/rawtest.err" || RT_STATUS=$?
}

rawtest "$DIR"
[ "$RT_STATUS" -eq 0 ] || fail "exit status $RT_STATUS: $(tail -n 20 "$T/rawtest.err")"
set -- "$DIR"/RAW_TEST_*.json
[ $# -eq 1 ] && [ -f "$1" ] || fail "not one report in the folder: $*"
/usr/bin/python3 - "$1" <<'PY' || fail "the report: $(cat "$1")"
import json, sys
entries = {e["Filename"]: e for e in json.load(open(sys.argv[1]))}
assert sorted(entries) == ["chart.dng", "plain.jpg", "truncated.dng"], sorted(entries)
dng = entries["chart.dng"]
assert dng["Error_Code_Full_run"] == 0 and dng["Error_Code_Fifty_pct"] == 0, dng
assert dng["Make"] == "Zelkon" and dng["Model"] == "Z Test", dng
assert dng["Preview_valid"] is True, dng
for channel in ("Red", "Green", "Blue"):
    assert -1.0 <= dng["Histogram_value_" + channel] <= 1.0, dng
cut = entries["truncated.dng"]
assert cut["Error_Code_Full_run"] != 0 and cut["Image_reference_valid"] is False, cut
assert not any(k.startswith("Histogram_value_") for k in cut), cut
assert entries["plain.jpg"]["Error_Code_Full_run"] == 0, entries["plain.jpg"]
PY
grep -q "rawtest: 3 files tested" "$T/rawtest.err" || fail "no summary line: $(cat "$T/rawtest.err")"
# Nothing was opened: no greeting, no browse of the folder's photos.
[ ! -d "$ZELK_HOME/Pictures/Zelk Samples" ] || fail "the run went on to the first start"

rawtest "$DIR"
[ "$RT_STATUS" -eq 0 ] || fail "second run: exit status $RT_STATUS"
set -- "$DIR"/RAW_TEST_*.json
[ $# -eq 2 ] || fail "the second run did not write a second report beside the first: $*"

rawtest "$T/nowhere"
[ "$RT_STATUS" -eq 2 ] || fail "a missing folder: exit status $RT_STATUS"
[ ! -e "$T/nowhere" ] || fail "a missing folder was made"
mkdir -p "$T/locked" && cp "$DIR/plain.jpg" "$T/locked/" && chmod 0555 "$T/locked" || fail "locked folder"
rawtest "$T/locked"
[ "$RT_STATUS" -eq 1 ] || fail "a read-only folder: exit status $RT_STATUS ($(cat "$T/rawtest.err" | tail -n 3))"
grep -q "could not be written into $T/locked" "$T/rawtest.err" || fail "no message for the read-only folder"
[ "$(ls -A "$T/locked")" = "plain.jpg" ] || fail "something was written into the read-only folder: $(ls -A "$T/locked")"
chmod 0755 "$T/locked"
echo "reports: $(ls "$DIR" | grep -c RAW_TEST_)"
