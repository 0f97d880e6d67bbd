#!/bin/sh
# Under an X server with a window manager, from a fresh home: two raws (one turned a quarter by its
# camera) and a JPEG, a preset "Raw DNG" (DNG, "{filename}-raw", a chosen folder) stored with
# qvexport, the photos selected (Ctrl+A) and File > Export with Preset > Raw DNG clicked by the
# traced entries: the raws' DNGs keep the raw data (LinearRaw with the camera's colour matrix,
# the as-shot white and white level; upright; LibRaw reads from each the very values it decodes
# from its raw), the JPEG's DNG is its rendered picture; each file is catalogued; the turned raw's DNG
# opens in the edit module upright. Screens in
# <build>/screenshots/export_dng/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_dng
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
command -v exiftool >/dev/null || fail "no exiftool"
command -v dcraw_emu >/dev/null || fail "no dcraw_emu"
FIXTURE="$(dirname "$0")/../../../tests/fixtures/dnggen.py"
for turn in 1 6; do
  /usr/bin/python3 "$FIXTURE" cfa "$P0/r$turn.dng" --size 600x400 --fill chart --neutral 0.5,1,0.8 \
    --orientation "$turn" --preview developed:0 || fail "no raw r$turn.dng"
done
coloured_photos "$P0" 1 320x240
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/dng"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/raw.json" <<JSON
{"name": "Raw DNG", "fileType": 9, "embedMetadata": true, "dest": 1,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "rename": {"enabled": true, "rename": "{filename}-raw"}}
JSON
"$QE" preset add --json "$T/raw.json" | grep -q '"name":"Raw DNG"' || fail "qvexport preset add"

seen_greeting
menus_start

export_with_preset "Raw DNG" 3 export_dng/menu
wait_trace_after "$MARK" "export: started 3 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
wait_trace_after "$MARK" "export: done 3 written 0 failed" 60
screenshot export_dng/done >/dev/null

# A 16-bit binary PPM's samples against another's: "same" or the first difference.
compare_ppm() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
def read(path):
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]
a, b = read(sys.argv[1]), read(sys.argv[2])
if a[:2] != b[:2]:
    print('sizes %dx%d and %dx%d' % (a[0], a[1], b[0], b[1]))
elif a[2] != b[2]:
    first = next(i for i in range(len(a[2])) if a[2][i] != b[2][i])
    print('differ from byte %d' % first)
else:
    print('same')
PY
}

for turn in 1 6; do
  f="$OUT/r$turn-raw.dng"
  [ -f "$f" ] || fail "no r$turn-raw.dng: $(ls -A "$OUT")"
  grep -aqF "export: raw kept $f" "$T/trace" || fail "r$turn-raw.dng was not written from its raw"
  tags=$(exiftool -s -s -PhotometricInterpretation -CalibrationIlluminant1 -AsShotNeutral -WhiteLevel -BlackLevel \
    -SubIFD:ImageWidth -SubIFD:ImageHeight -Orientation -Make "$f")
  for want in "PhotometricInterpretation: Linear Raw" "CalibrationIlluminant1: D65" "AsShotNeutral: 1 1 1" \
    "WhiteLevel: 65535 65535 65535" "BlackLevel: 0 0 0" "Orientation: Horizontal (normal)" "Make: Zelktest"; do
    echo "$tags" | grep -qF "$want" || fail "r$turn-raw.dng lacks \"$want\": $tags"
  done
  if [ "$turn" = 6 ]; then width=400 height=600; else width=600 height=400; fi
  echo "$tags" | grep -qx "ImageWidth: $width" || fail "r$turn-raw.dng is not $width wide: $tags"
  echo "$tags" | grep -qx "ImageHeight: $height" || fail "r$turn-raw.dng is not $height high: $tags"
  # LibRaw's own decode of the raw (its AHD demosaic, the camera's white balance, linear, no
  # highlight rebuild, upright) and its read of the DNG (no scaling, no balance): the same values.
  dcraw_emu -4 -o 0 -q 3 -w -c 0 -H 0 -Z "$T/src$turn.ppm" "$P0/r$turn.dng" || fail "dcraw_emu on r$turn.dng"
  dcraw_emu -4 -o 0 -r 1 1 1 1 -c 0 -Z "$T/dng$turn.ppm" "$f" || fail "dcraw_emu on r$turn-raw.dng"
  same=$(compare_ppm "$T/src$turn.ppm" "$T/dng$turn.ppm")
  [ "$same" = same ] || fail "r$turn-raw.dng does not hold the raw's values: $same"
done
# The JPEG's DNG is its rendered picture: no camera, its colour tags those of its colour space.
f="$OUT/p1-raw.dng"
[ -f "$f" ] || fail "no p1-raw.dng: $(ls -A "$OUT")"
grep -aqF "export: raw kept $f" "$T/trace" && fail "the JPEG's DNG claims a raw"
exiftool -s3 -CalibrationIlluminant1 "$f" | grep -q D65 && fail "the JPEG's DNG has a camera's illuminant"
exiftool -s3 -SubIFD:ImageWidth "$f" | grep -qx 320 || fail "p1-raw.dng: $(exiftool -s -SubIFD:ImageWidth "$f")"
[ "$(ls -A "$OUT" | grep -c '^\.')" -eq 0 ] || fail "a temporary file was left: $(ls -A "$OUT")"
grep -q "Exported $P0/r6.dng to $OUT/r6-raw.dng" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
for name in r1-raw r6-raw p1-raw; do
  "$QC" get "$OUT/$name.dng" | grep -q '"guid"' || fail "$name.dng is not catalogued: $("$QC" get "$OUT/$name.dng")"
done

# The turned raw's DNG opened in the edit module: the program develops it upright.
start --PLUGIN=com.tesquali.ktz.processplugin "$OUT/r6-raw.dng"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
sleep 2
screenshot export_dng/reopened >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the reopening"
