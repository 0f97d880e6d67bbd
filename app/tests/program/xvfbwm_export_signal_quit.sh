#!/bin/sh
# Under an X server with a window manager, from a fresh home: a background export of twenty
# 3000 x 2000 photos (a preset stored with qvexport: long edge 1024, into "out" beside the
# originals) started with File > Export with Preset, then SIGTERM once its first photo is
# written. A signal's quit has no one at the screen to answer "Quit Confirmation": the export is
# cancelled as its own Cancel does it, the program ends within its bound with status 0, the log
# names the cancelled job, and "out" holds only whole JPEGs under their final names (no temporary
# file left, fewer than twenty written). Screens in <build>/screenshots/export_signal_quit/*.png.
. "$(dirname "$0")/lib.sh"
COUNT=20
catalogued_photos export_signal_quit "$COUNT" 3000x2000
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$P0/out"
cat >"$T/preset.json" <<'JSON' || fail "no preset file"
{
    "name": "Signal steps",
    "fileType": 2,
    "quality": 85,
    "async": true,
    "dest": 0,
    "subfolder": "out",
    "subfolderEnabled": true,
    "colorProfile": "sRGB IEC61966-2.1",
    "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 1024, "dontEnlarge": true}
}
JSON
"$QE" preset add --json "$T/preset.json" | grep -q '"name":"Signal steps"' || fail "qvexport preset add"

menus_start
mkdir -p "$SCREENSHOTS/export_signal_quit"
export_with_preset "Signal steps" "$COUNT" export_signal_quit/menu
wait_trace_after "$MARK" "export: background " 60
wait_trace_after "$MARK" "tasks: row Export Job 1|" 60
wait_trace_after "$MARK" " of $COUNT|Exporting " 120
screenshot export_signal_quit/running >/dev/null
grep -qF "export: done " "$T/trace" && fail "the export ended before the signal: make it longer"
stop_within 60 export_signal_quit/hung "with a background export"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$STOP_MS" -lt 30000 ] || fail "took $STOP_MS ms to quit"
grep -qF "Quit at a signal: cancelled 1 running job(s): Export Job 1" "$(log)" ||
  fail "the log does not name the cancelled export: $(tail -n 20 "$(log)")"
# Only whole files under final names: no temporary one, each a JPEG of the preset's size.
left=$(ls -A "$OUT" 2>/dev/null | grep -v '^p[0-9]*\.jpg$')
[ -z "$left" ] || fail "besides the photos, out holds: $left"
written=$(ls "$OUT" 2>/dev/null | wc -l)
[ "$written" -lt "$COUNT" ] || fail "all $COUNT photos were written: nothing was cancelled"
for file in "$OUT"/*.jpg; do
  [ -f "$file" ] || continue
  [ "$(identify -format '%m %w %h' "$file" 2>/dev/null)" = "JPEG 1024 683" ] ||
    fail "$(basename "$file") is not a whole export: $(identify "$file" 2>&1)"
done
echo "quit in $STOP_MS ms, $written of $COUNT written"
