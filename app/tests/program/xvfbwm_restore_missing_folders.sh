#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user: the first start after a restore finds the restored catalogue's folders again. Two folders
# of photos are catalogued and backed up (qvcatalog backup); then "Trip" moves into
# Archive/2026 and "Gone" is deleted, and the backup is restored (qvcatalog restore, the program
# not running). The start re-points Trip at its new place ("remap: OLD -> NEW") and finds Gone
# nowhere; the "Missing Folders" dialog lists Gone alone. Its remove button takes Gone out of the
# catalogue, Done closes the dialog, and the catalogue then holds Trip at its new place with its
# photos and no Gone. Screenshots: <build>/screenshots/restore_missing_folders/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/restore_missing_folders
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
mkdir -p "$P0/Trip" "$P0/Gone" || fail "cannot make the folders"
coloured_photos "$P0/Trip" 2 160x120
coloured_photos "$P0/Gone" 2 160x120
"$QC" add "$P0/Trip" "$P0/Gone" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 4 "$P0/Trip/p1.jpg" >/dev/null || fail "qvcatalog set"
"$QC" backup "$T/library.qvbackup" >"$T/backup.json" || fail "qvcatalog backup: $(cat "$T/backup.json")"
moved="$ZELK_HOME/Archive/2026/Trip"
mkdir -p "$(dirname "$moved")" && mv "$P0/Trip" "$moved" && rm -rf "$P0/Gone" || fail "cannot move the folders"
"$QC" restore "$T/library.qvbackup" >"$T/restore.json" || fail "qvcatalog restore: $(cat "$T/restore.json")"
program_unprivileged

start
wait_trace "remap: $P0/Trip -> $moved" 120
wait_trace "remap: $P0/Gone missing" 30
wait_trace "dialog: shown HMMissingFoldersDlg" 120
wait_trace "missing: done " 30
dlg=$(wait_window 60 --onlyvisible --pid "$P" --name '^Missing Folders$') || fail "no Missing Folders window"
[ "$(count_lines "missing: row ")" = 1 ] || fail "the dialog lists $(count_lines "missing: row ") folders: $(grep 'missing: row' "$T/trace")"
row=$(last_line "missing: row ")
case $row in *"missing: row $P0/Gone remove "*) ;; *) fail "the dialog's row is not Gone's: $row" ;; esac
window_active "$dlg"
set -- $(window_frame "$dlg")
dx=$1
dy=$2
sleep 0.3
shot 1_missing_folders >/dev/null

# The row's remove button: Gone leaves the catalogue.
set -- ${row#*" remove "}
xdotool mousemove --sync "$((dx + $1 + $3 / 2))" "$((dy + $2 + $4 / 2))" click 1 || fail "xdotool click on remove"
gone_deadline=$(($(now_ms) + 60000))
while "$QC" roots | grep -q "\"$P0/Gone\""; do
  [ "$(now_ms)" -lt "$gone_deadline" ] || fail "Gone is still catalogued: $("$QC" roots)"
  sleep 0.2
done
sleep 0.3
shot 2_removed >/dev/null

# Done closes the dialog; the program goes on.
done_line=$(last_line "missing: done ")
set -- ${done_line#*"missing: done "}
xdotool mousemove --sync "$((dx + $1 + $3 / 2))" "$((dy + $2 + $4 / 2))" click 1 || fail "xdotool click on Done"
closed_deadline=$(($(now_ms) + 30000))
while [ -n "$(windows --onlyvisible --pid "$P" --name '^Missing Folders$')" ]; do
  [ "$(now_ms)" -lt "$closed_deadline" ] || fail "the Missing Folders dialog did not close"
  sleep 0.1
done
kill -0 "$P" 2>/dev/null || fail "the program ended"
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
shot 3_after_done >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

roots=$("$QC" roots)
echo "$roots" | grep -q "\"$moved\"" || fail "Trip is not catalogued at $moved: $roots"
echo "$roots" | grep -q "Gone" && fail "Gone is still catalogued: $roots"
"$QC" get "$moved/p1.jpg" | grep -q '"rating":4' || fail "Trip's photo lost its rating: $("$QC" get "$moved/p1.jpg")"
echo "PASS"
