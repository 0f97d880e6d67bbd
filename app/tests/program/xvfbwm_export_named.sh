#!/bin/sh
# Under an X server with a window manager, from a fresh home: six photos with keywords, a preset
# "Web" stored with qvexport (named "{filename}-web", a chosen folder, a per-photo script), the
# photos selected (Ctrl+A) and File > Export with Preset > Web clicked by the traced entries: six
# files "pN-web.jpg" in the folder, each catalogued with the photo's keywords and the export
# reference record, "ExportLog.txt" beside them, the script run once per photo, no temporary
# file left; the files are opened in an application (a script that lists them). Exports run in the foreground here ("ExportInBackground" off). Then a preset "Slow" (a script that sleeps per photo): its progress window shows
# "Exporting ..." with Cancel, which is clicked: the export ends with 1007 before its last photo
# and no archive is made. Screens in <build>/screenshots/export_named/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_named
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
coloured_photos "$P0" 6 640x480
command -v exiftool >/dev/null || fail "no exiftool"
exiftool -q -overwrite_original -Keywords=harbour -Keywords=boats -XMP-dc:Subject=harbour -XMP-dc:Subject=boats \
  "$P0"/p*.jpg || fail "exiftool keywords"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
# The export runs in the foreground, under its progress window.
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/web"
SLOW="$T/slow"
mkdir -p "$OUT" "$SLOW" || fail "cannot make the output folders"
cat >"$T/mark.sh" <<'SH'
#!/bin/sh
echo "$1" >>"$(dirname "$1")/../marks.txt"
SH
chmod 0700 "$T/mark.sh"
# The application the files are opened in: it writes down the files it was given.
cat >"$T/viewer.sh" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$T/opened.part" && mv "$T/opened.part" "$T/opened.txt"
SH
chmod 0700 "$T/viewer.sh"
cat >"$T/web.json" <<JSON
{"name": "Web", "fileType": 2, "quality": 85, "embedMetadata": true, "dest": 1,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "rename": {"enabled": true, "rename": "{filename}-web"},
 "finishActions": [{"order": 0, "type": 4, "basis": 0, "time": 2, "data1": "$T/mark.sh %filepath%"},
                   {"order": 1, "type": 3, "basis": 1, "time": 2, "data1": "$T/viewer.sh"}]}
JSON
cat >"$T/slow.json" <<JSON
{"name": "Slow", "fileType": 2, "quality": 85, "embedMetadata": true, "dest": 1,
 "destFolder": {"version": 1, "path": "$SLOW", "folder": true},
 "finishActions": [{"order": 0, "type": 4, "basis": 0, "time": 2, "data1": "/bin/sleep 3"},
                   {"order": 1, "type": 2, "basis": 1, "time": 2, "data1": ""}]}
JSON
"$QE" preset add --json "$T/web.json" | grep -q '"name":"Web"' || fail "qvexport preset add Web"
"$QE" preset add --json "$T/slow.json" | grep -q '"name":"Slow"' || fail "qvexport preset add Slow"

seen_greeting
menus_start


PRESET=Web SHOT=web
export_with_preset "$PRESET" 6 "export_named/menu_$SHOT"
wait_trace_after "$MARK" "export: started 6 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
wait_trace_after "$MARK" "export: done 6 written 0 failed" 60
screenshot export_named/done_web >/dev/null
for i in 1 2 3 4 5 6; do
  [ -f "$OUT/p$i-web.jpg" ] || fail "no p$i-web.jpg in the folder: $(ls -A "$OUT")"
  grep -aqF "export: wrote $OUT/p$i-web.jpg" "$T/trace" || fail "no trace of p$i-web.jpg"
  exiftool -s3 -XMP-dc:Subject "$OUT/p$i-web.jpg" | grep -q "harbour, boats" ||
    fail "p$i-web.jpg lost its keywords: $(exiftool -s3 -XMP-dc:Subject "$OUT/p$i-web.jpg")"
  record=$(exiftool -s3 -XMP:ZelkExportData "$OUT/p$i-web.jpg" | base64 -d 2>/dev/null)
  echo "$record" | grep -q '"guid"' || fail "p$i-web.jpg carries no reference record: $record"
  echo "$record" | grep -q '"timestamp"' || fail "p$i-web.jpg's record has no timestamp: $record"
done
[ "$(ls -A "$OUT" | grep -c '^\.')" -eq 0 ] || fail "a temporary file was left: $(ls -A "$OUT")"
[ -f "$OUT/ExportLog.txt" ] || fail "no ExportLog.txt"
grep -q "^Starting Export" "$OUT/ExportLog.txt" || fail "the log does not start: $(cat "$OUT/ExportLog.txt")"
grep -q "Exported $P0/p4.jpg to $OUT/p4-web.jpg" "$OUT/ExportLog.txt" || fail "the log does not name p4: $(cat "$OUT/ExportLog.txt")"
grep -q "^Ending Export" "$OUT/ExportLog.txt" || fail "the log does not end: $(cat "$OUT/ExportLog.txt")"
[ "$(wc -l <"$T/marks.txt")" -eq 6 ] || fail "the script ran $(wc -l <"$T/marks.txt") times: $(cat "$T/marks.txt")"
grep -qx "$OUT/p6-web.jpg" "$T/marks.txt" || fail "the script was not given p6-web.jpg: $(cat "$T/marks.txt")"
# "Open in an application": the viewer was started once with the six files.
deadline=$(($(now_ms) + 60000))
until [ -f "$T/opened.txt" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the files were not opened in the viewer"
  sleep 0.1
done
[ "$(wc -l <"$T/opened.txt")" -eq 6 ] || fail "the viewer was given $(cat "$T/opened.txt")"
grep -qx "$OUT/p1-web.jpg" "$T/opened.txt" || fail "the viewer was not given p1-web.jpg: $(cat "$T/opened.txt")"

# The slow preset: its window offers Cancel, which ends the export before its last photo.
PRESET=Slow SHOT=slow
export_with_preset "$PRESET" 6 "export_named/menu_$SHOT"
wait_trace_after "$MARK" "export: started 6 photos 1 presets" 60
# The window's place with its Cancel button, traced once a second while it shows; after two
# photos its title tells the time left as well.
line=
deadline=$(($(now_ms) + 120000))
while [ -z "$line" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no progress window with Cancel: $(grep -a 'export: progress' "$T/trace" | tail -n 2)"
  line=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "export: progress .* cancel [0-9].* remaining)" | tail -n 1)
  sleep 0.1
done
echo "$line" | grep -q "title Exporting [0-9][0-9]:[0-9][0-9] (less than a minute remaining)" || fail "the window's title: $line"
set -- $(echo "${line#*cancel }")
screenshot export_named/progress_slow >/dev/null
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Cancel"
wait_trace_after "$MARK" "export: ended 1007 " 60
screenshot export_named/cancelled >/dev/null
written=$(ls "$SLOW" | grep -c '\.jpg$')
[ "$written" -lt 6 ] || fail "the cancelled export wrote all $written photos"
[ ! -e "$SLOW/Zelk-Export.zip" ] || fail "the cancelled export made its archive"
grep -q "^Ending Export" "$SLOW/ExportLog.txt" || fail "the cancelled log does not end: $(cat "$SLOW/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# Every written file is catalogued.
for i in 1 6; do
  "$QC" get "$OUT/p$i-web.jpg" | grep -q '"guid"' || fail "p$i-web.jpg is not catalogued: $("$QC" get "$OUT/p$i-web.jpg")"
done
