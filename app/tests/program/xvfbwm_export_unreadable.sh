#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program without root's right to
# read every file (scripts/unprivileged.sh): two catalogued photos, the second made unreadable
# (0000) after it was catalogued. File > Export with Preset writes the first; the second fails,
# its export log says "Do not have permissions to load <path>" and "Error 1 exporting <path>",
# and the run's report says 1 exported and 1 error. Screens in
# <build>/screenshots/export_unreadable/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos export_unreadable 2 320x240
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/web.json" <<JSON
{"name": "Web", "fileType": 2, "dest": 1, "quality": 90, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true}}
JSON
"$QE" preset add --json "$T/web.json" | grep -q '"name":"Web"' || fail "qvexport preset add"
chmod 000 "$P0/p2.jpg" || fail "chmod"
program_unprivileged
# A process that still reads the file (root where setpriv cannot drop the right) cannot check this.
if unprivileged cat "$P0/p2.jpg" >/dev/null 2>&1; then
  chmod 644 "$P0/p2.jpg"
  echo "skipped: this process reads files without read permission"
  exit 77
fi

menus_start

export_with_preset Web 2 export_unreadable/menu
wait_trace_after "$MARK" "export: done 1 written 1 failed" 180
export_report_closed export_unreadable/report
[ -f "$OUT/p1.jpg" ] || fail "no p1.jpg: $(ls "$OUT")"
[ ! -e "$OUT/p2.jpg" ] || fail "p2.jpg was written"
grep -qF "Do not have permissions to load $P0/p2.jpg" "$OUT/ExportLog.txt" ||
  fail "the log does not say the photo may not be loaded: $(cat "$OUT/ExportLog.txt")"
grep -qF "Error 1 exporting $P0/p2.jpg" "$OUT/ExportLog.txt" || fail "the log does not say error 1: $(cat "$OUT/ExportLog.txt")"
chmod 644 "$P0/p2.jpg"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
