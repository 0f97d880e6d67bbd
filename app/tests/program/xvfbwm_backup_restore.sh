#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user: File ▸ "Back Up Data..." on a catalogued folder of rated photos. The dialog opens on the
# Pictures folder with Back-Up ready; Return backs up: "Zelk Backup YYMMDD HHMM.qvbackup" (0600)
# appears in Pictures holding the catalogue and the settings database, no part of it left beside.
# A second backup within the minute is another file, " 2" before its extension. A backup where
# the folder is read-only (chosen by the settings beforehand) says "Backup Error" with the reason
# and leaves nothing. Three ratings changed with the keys; File ▸ "Restore Data..." on the backup
# cut in half says "Restoring Data Error", the program goes on and the new ratings stay. File ▸
# "Restore Data..." on the whole backup says "Restore successful. Please restart..." and the
# program quits; started again, the three ratings are the backed-up ones. With the last backup 8
# days back, File ▸ Quit reminds (the Back Up Data dialog); Cancel quits and the next reminder
# waits a week. A screenshot of each dialog: <build>/screenshots/backup_restore/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/backup_restore
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 3 160x120
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 3 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set p1"
"$QC" set --rating 5 "$P0/p2.jpg" >/dev/null || fail "qvcatalog set p2"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
program_unprivileged

# backed_up: File > Back Up Data..., the dialog (screenshot $1) answered with Return, and the
# backup's end traced; its result line in DONE.
backed_up() {
  bu_shown=$(count_lines "dialog: shown HMBackupDlg")
  bu_done=$(count_lines "backup: done ")
  open_menu File
  browse_menu_entry File "Back Up Data..."
  wait_more "$bu_shown" "dialog: shown HMBackupDlg" 30
  bu_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Back Up Data$') || fail "no Back Up Data dialog"
  xdotool windowactivate --sync "$bu_win" 2>/dev/null || true
  sleep 0.3
  shot "$1" >/dev/null
  xdotool key Return || fail "xdotool Return"
  wait_more "$bu_done" "backup: done " 120
  DONE=$(last_line "backup: done ")
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
wait_trace "/p3.jpg" 60
last_line "dialog: shown HMBackupDlg" | grep -q . && fail "a backup dialog before any was asked for"

backed_up 1_backup_dialog
last_line "dialog: shown HMBackupDlg" | grep -q "HMBackupDlg ready" || fail "the dialog was not ready: $(last_line 'dialog: shown HMBackupDlg')"
echo "$DONE" | grep -q "backup: done 0 $P0/Zelk Backup [0-9]\{6\} [0-9]\{4\}\.qvbackup\$" || fail "the backup: $DONE"
archive=${DONE#*"backup: done 0 "}
[ -f "$archive" ] || fail "no archive at $archive"
[ "$(stat -c %a "$archive")" = 600 ] || fail "the archive has mode $(stat -c %a "$archive")"
unzip -l "$archive" >"$T/listing" || fail "the archive does not list: $(cat "$T/listing")"
grep -q " ExploreService/catalog.sqlite\$" "$T/listing" || fail "no catalogue in the archive: $(cat "$T/listing")"
grep -q " NDService/Settings.db\$" "$T/listing" || fail "no settings database in the archive: $(cat "$T/listing")"
grep -q "/Core/" "$T/listing" && fail "a Core level in the archive: $(cat "$T/listing")"
ls -A "$P0" | grep -q '^\.' && fail "a part was left in Pictures: $(ls -A "$P0")"
sleep 0.3
shot 2_backed_up >/dev/null

# Within the same minute (or the next): never the same file.
backed_up 3_backup_again
echo "$DONE" | grep -q "backup: done 0 " || fail "the second backup: $DONE"
second=${DONE#*"backup: done 0 "}
[ "$second" != "$archive" ] && [ -f "$second" ] && [ -f "$archive" ] || fail "the second backup replaced the first: $second"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# A folder that cannot be written: "Backup Error" with the reason, nothing left behind.
locked="$ZELK_HOME/Locked"
mkdir -p "$locked" && chmod 0555 "$locked" || fail "cannot make $locked"
"$QS" set BackupLocation "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>v</key><integer>1</integer><key>path</key><string>$locked</string><key>folder</key><true/></dict></plist>" --as bytes >/dev/null ||
  fail "qvsettings BackupLocation"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
bu_error=$(count_lines "backup: error shown")
backed_up 4_backup_locked_dialog
echo "$DONE" | grep -q "backup: done 1003 $locked/" || fail "the backup into a read-only folder: $DONE"
wait_more "$bu_error" "backup: error shown" 30
err=$(wait_window 30 --onlyvisible --pid "$P" --name '^Backup Error$') || fail "no Backup Error box"
sleep 0.3
shot 5_backup_error >/dev/null
[ -z "$(ls -A "$locked")" ] || fail "the failed backup left $(ls -A "$locked")"
xdotool windowactivate --sync "$err" 2>/dev/null || true
xdotool key Return

# rating NAME: the catalogue's rating of the photo.
rating() { "$QC" get "$P0/$1" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }
# rate NAME N: a click on NAME's cell and the key N.
rate() {
  grid_cell "$1"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
  r_n=$(count_lines "browse: edited")
  xdotool key "$2" || fail "xdotool $2"
  wait_more "$r_n" "browse: edited" 20
}
rate p1.jpg 1
rate p2.jpg 2
rate p3.jpg 4
deadline=$(($(now_ms) + 30000))
until [ "$(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)" = "1 2 4" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the keys left the ratings $(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)"
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# last_backup FILE: the restore dialog opens on FILE (the last backup written, as the settings say).
last_backup() {
  "$QS" set LastBackupLocation "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>v</key><integer>1</integer><key>path</key><string>$1</string><key>folder</key><false/></dict></plist>" --as bytes >/dev/null ||
    fail "qvsettings LastBackupLocation"
}
# restored SHOT: File > Restore Data..., the dialog (screenshot SHOT) answered with Return, and the
# restore's end traced; its result line in DONE.
restored() {
  rs_shown=$(count_lines "dialog: shown HMRestoreDlg")
  rs_done=$(count_lines "restore: done ")
  open_menu File
  browse_menu_entry File "Restore Data..."
  wait_more "$rs_shown" "dialog: shown HMRestoreDlg" 30
  last_line "dialog: shown HMRestoreDlg" | grep -q "HMRestoreDlg ready" || fail "the restore dialog was not ready: $(last_line 'dialog: shown HMRestoreDlg')"
  rs_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Restore Data$') || fail "no Restore Data dialog"
  xdotool windowactivate --sync "$rs_win" 2>/dev/null || true
  sleep 0.3
  shot "$1" >/dev/null
  xdotool key Return || fail "xdotool Return"
  wait_more "$rs_done" "restore: done " 120
  DONE=$(last_line "restore: done ")
}

# The backup cut in half: refused before anything changes; the program goes on.
cut="$ZELK_HOME/cut.qvbackup"
head -c $(($(stat -c %s "$archive") / 2)) "$archive" >"$cut" || fail "cannot cut the backup"
last_backup "$cut"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
restored 6_restore_cut_dialog
echo "$DONE" | grep -q "restore: done 1003 kept" || fail "the restore of a cut backup: $DONE"
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Restoring Data Error$') || fail "no Restoring Data Error box"
sleep 0.3
shot 7_restore_cut_refused >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.5
kill -0 "$P" 2>/dev/null || fail "the program ended after a refused restore"
[ "$(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)" = "1 2 4" ] ||
  fail "the refused restore changed the ratings: $(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)"
ls -A "$ZELK_HOME"/.local/share/Zelk/*/ | grep -q '^\.restore' && fail "the refused restore left its folder behind"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The whole backup: the library swapped, the program quits.
last_backup "$archive"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
restored 8_restore_dialog
echo "$DONE" | grep -q "restore: done 0\$" || fail "the restore: $DONE"
box=$(wait_window 60 --onlyvisible --pid "$P" --name '^Restoring Data$') || fail "no Restoring Data box"
sleep 0.3
shot 9_restore_successful >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the restore"
[ "$(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)" = "3 5 0" ] ||
  fail "after the restore the ratings are $(rating p1.jpg) $(rating p2.jpg) $(rating p3.jpg)"
find "$ZELK_HOME" -name '*.save-*' | grep -q . && fail "the restore left the old library: $(find "$ZELK_HOME" -name '*.save-*')"
# The last backup 8 days back: a quit the user asks for reminds; Cancel quits all the same.
"$QS" set LastBackup "$(date -d '8 days ago' +%Y-%m-%dT%H:%M:%S)" --as datetime BackupReminderDuration 7 --as int >/dev/null ||
  fail "qvsettings LastBackup"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "/p3.jpg" 60
sleep 1
shot 10_after_restart >/dev/null
xdotool windowactivate --sync "$win" 2>/dev/null
reminded=$(count_lines "backup: reminder")
xdotool key --clearmodifiers ctrl+q || fail "xdotool ctrl+q"
wait_more "$reminded" "backup: reminder" 30
wait_trace "dialog: shown HMBackupDlg" 30
bu_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Back Up Data$') || fail "no reminder at the quit"
sleep 0.3
shot 11_quit_reminder >/dev/null
xdotool windowactivate --sync "$bu_win" 2>/dev/null || true
xdotool key Escape
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the reminder"
next=$("$QS" get LastBackup 2>/dev/null)
echo "$next" | grep -q "$(date +%Y-%m-%d)" || fail "the dismissed reminder did not put the next one off: $next"
echo "ok"
