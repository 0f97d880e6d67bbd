#!/bin/sh
# Under an X server with a window manager, from a fresh home: an export preset stored with
# qvexport ("Web 300": JPEG at quality 85, long edge 300 px, into a folder, then a ZIP), the three
# photos of Pictures selected (Ctrl+A), File > Export with Preset > Web 300 clicked: the run
# passes its preflight and writes one file per photo into the folder, each with its long edge
# 300 px and the photo's aspect, plus "ExportLog.txt" and "Zelk-Export.zip" with the three. A
# second preset whose folder is gone is refused by the preflight with its warning on screen, and
# nothing is written; File > Export with Previous runs the last preset again. A preset whose ZIP
# name is no file name ("../../../zipout") is refused by the preflight with its warning, nothing
# written anywhere; one whose archive cannot be made (a folder stands at its name) writes the
# photos and its report says the archive failed. Screens in <build>/screenshots/export_preset/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos export_preset 2 640x480
/usr/bin/convert -size 480x720 "xc:rgb(20,160,90)" "$P0/p3.jpg" || fail "no convert"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/web.json" <<JSON
{"name": "Web 300", "fileType": 2, "quality": 85, "dest": 1,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 300},
 "finishActions": [{"order": 0, "type": 2, "basis": 1, "time": 2, "data1": ""}]}
JSON
cat >"$T/gone.json" <<JSON
{"name": "Gone Folder", "fileType": 2, "quality": 85, "dest": 1,
 "destFolder": {"version": 1, "path": "$T/no-such-folder", "folder": true}}
JSON
mkdir -p "$T/a/b/zipped" "$T/blocked/Zelk-Export.zip" || fail "cannot make the ZIP folders"
cat >"$T/badzip.json" <<JSON
{"name": "Bad ZIP", "fileType": 2, "quality": 85, "dest": 1,
 "destFolder": {"version": 1, "path": "$T/a/b/zipped", "folder": true},
 "finishActions": [{"order": 0, "type": 2, "basis": 1, "time": 2, "data1": "../../../zipout"}]}
JSON
cat >"$T/blocked.json" <<JSON
{"name": "Blocked ZIP", "fileType": 2, "quality": 85, "dest": 1, "collisionAction": 2,
 "destFolder": {"version": 1, "path": "$T/blocked", "folder": true},
 "finishActions": [{"order": 0, "type": 2, "basis": 1, "time": 2, "data1": ""}]}
JSON
"$QE" preset add --json "$T/badzip.json" | grep -q '"name":"Bad ZIP"' || fail "qvexport preset add (bad zip)"
"$QE" preset add --json "$T/blocked.json" | grep -q '"name":"Blocked ZIP"' || fail "qvexport preset add (blocked)"
"$QE" preset add --json "$T/web.json" | grep -q '"name":"Web 300"' || fail "qvexport preset add"
"$QE" preset add --json "$T/gone.json" | grep -q '"name":"Gone Folder"' || fail "qvexport preset add (gone)"

menus_start

mkdir -p "$SCREENSHOTS/export_preset"

PRESET="Web 300" SHOT=web
export_with_preset "$PRESET" 3 "export_preset/menu_$SHOT"
wait_trace_after "$MARK" "export: preflight 0" 60
# A fresh home exports in the background: the task manager's job.
wait_trace_after "$MARK" "export: background " 60
wait_trace_after "$MARK" "export: done 3 written 0 failed" 180
sleep 1
screenshot export_preset/done >/dev/null
for name in p1 p2 p3; do
  [ -f "$OUT/$name.jpg" ] || fail "no $name.jpg in the folder: $(ls "$OUT")"
done
[ "$(identify -format '%wx%h' "$OUT/p1.jpg")" = 300x225 ] || fail "p1.jpg is $(identify -format '%wx%h' "$OUT/p1.jpg")"
[ "$(identify -format '%wx%h' "$OUT/p3.jpg")" = 200x300 ] || fail "p3.jpg is $(identify -format '%wx%h' "$OUT/p3.jpg")"
[ -f "$OUT/ExportLog.txt" ] || fail "no ExportLog.txt"
grep -q "Exported $P0/p2.jpg" "$OUT/ExportLog.txt" || fail "the log does not name p2.jpg: $(cat "$OUT/ExportLog.txt")"
[ "$(unzip -Z1 "$OUT/Zelk-Export.zip" | sort | tr '\n' ' ')" = "p1.jpg p2.jpg p3.jpg " ] || fail "the archive holds $(unzip -Z1 "$OUT/Zelk-Export.zip")"

# File > Export with Previous runs the same preset again: "Keep Both" writes the photos under new names.
trace_mark
open_menu File
wait_trace_after "$MARK" "export: preset menu item Export with Preset|" 30
line=$(grep -aF "export: preset menu item Export with Preset|" "$T/trace" | tail -n 1)
set -- $(echo "${line#*|}")
# The entry right below Export with Preset (the menu's entries are one height).
xdotool mousemove --sync $(($1 + 20)) $(($2 + $4 + $4 / 2)) || fail "xdotool on Export with Previous"
sleep 0.3
screenshot export_preset/menu_previous >/dev/null
xdotool click 1 || fail "xdotool click on Export with Previous"
wait_trace_after "$MARK" "export: done 3 written 0 failed" 180
for name in "p1 1" "p2 1" "p3 1"; do
  [ -f "$OUT/$name.jpg" ] || fail "Export with Previous wrote no $name.jpg: $(ls "$OUT")"
done

# A preset whose folder is gone: the preflight's warning, nothing written.
BEFORE=$(windows --pid "$P" --name '.' | tr '\n' ' ')
PRESET="Gone Folder" SHOT=gone
export_with_preset "$PRESET" 3 "export_preset/menu_$SHOT"
wait_trace_after "$MARK" "export: preflight 1113" 60
found=
deadline=$(($(now_ms) + 30000))
while [ -z "$found" ] && [ "$(now_ms)" -lt "$deadline" ]; do
  for id in $(windows --onlyvisible --pid "$P" --name '^Export Warning$'); do found=$id; done
  sleep 0.1
done
[ -n "$found" ] || fail "no warning of the missing folder"
sleep 0.5
screenshot export_preset/gone_warning >/dev/null
xdotool key Return || fail "cannot close the warning"
[ ! -e "$T/no-such-folder" ] || fail "the missing folder was made"

# wait_shown TITLE: the id of the program's visible window of that title (30 s at most).
wait_shown() {
  ws_found=
  ws_deadline=$(($(now_ms) + 30000))
  while [ -z "$ws_found" ] && [ "$(now_ms)" -lt "$ws_deadline" ]; do
    for id in $(windows --onlyvisible --pid "$P" --name "^$1\$"); do ws_found=$id; done
    sleep 0.1
  done
  echo "$ws_found"
}

# A ZIP name that is no file name: the preflight's warning names it, nothing is written.
PRESET="Bad ZIP" SHOT=badzip
export_with_preset "$PRESET" 3 "export_preset/menu_$SHOT"
wait_trace_after "$MARK" "export: preflight 1005" 60
[ -n "$(wait_shown 'Export Warning')" ] || fail "no warning of the ZIP name"
sleep 0.5
screenshot export_preset/badzip_warning >/dev/null
xdotool key Return || fail "cannot close the warning"
[ -z "$(find "$T/a" -type f)" ] || fail "files written for the refused preset: $(find "$T/a" -type f)"
[ ! -e "$T/zipout.zip" ] || fail "zipout.zip was written above the folder"

# An archive that cannot be made: the photos are written and the report says what failed.
PRESET="Blocked ZIP" SHOT=blocked
export_with_preset "$PRESET" 3 "export_preset/menu_$SHOT"
wait_trace_after "$MARK" "export: done 3 written 0 failed" 180
[ -n "$(wait_shown 'Export Report')" ] || fail "no report of the archive that was not made"
sleep 0.5
screenshot export_preset/blocked_report >/dev/null
xdotool key Return || fail "cannot close the report"
for name in p1 p2 p3; do
  [ -f "$T/blocked/$name.jpg" ] || fail "no $name.jpg beside the blocked archive: $(ls "$T/blocked")"
done
[ -d "$T/blocked/Zelk-Export.zip" ] && [ -z "$(ls -A "$T/blocked/Zelk-Export.zip")" ] ||
  fail "the folder at the archive's name was replaced or written into"
grep -q "ZIP archive" "$T/blocked/ExportLog.txt" || fail "the log does not say the archive failed: $(cat "$T/blocked/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
