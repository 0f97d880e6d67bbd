#!/bin/sh
# Under an X server with a window manager, from a fresh home: one preset "Web" stored with
# qvexport (JPEG into a chosen folder), the desktop's image application "Proof & Look" (a desktop
# file in the test's own data folder whose program lists the files it is given), two photos
# selected and File > Export... clicked. In the Destination pane the disclosure arrow opens the
# generated subfolders' editor, "Generate Subfolders" is ticked and "{foldername}" typed (the
# example names the first photo's folder) and kept as the subfolder naming preset "By folder"
# (Save New Preset... in the editor's presets), "Open in" is ticked with the application listed as
# "Proof & Look"; Export (not saving the changes) writes both files into the generated folder
# and hands them to the application. Screens in <build>/screenshots/export_destination/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh export_destination 2
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
printf '%s\n' '{"name": "Web", "fileType": 2, "quality": 90, "dest": 1,
 "destFolder": {"version": 1, "path": "'"$OUT"'", "folder": true}}' >"$T/web.json"
"$QE" preset add --json "$T/web.json" | grep -q '"name"' || fail "qvexport preset add"
# The desktop's image application: its program writes down the files it was given.
APPS="$T/data/applications"
mkdir -p "$APPS" || fail "cannot make $APPS"
cat >"$T/viewer.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >"$T/opened.part" && mv "$T/opened.part" "$T/opened.txt"
SCRIPT
chmod +x "$T/viewer.sh"
printf '[Desktop Entry]\nType=Application\nName=Proof & Look\nExec=%s %%F\n' "$T/viewer.sh" >"$APPS/prooflook.desktop"
printf '[MIME Cache]\nimage/jpeg=prooflook.desktop;\n' >"$APPS/mimeinfo.cache"
XDG_DATA_HOME="$T/data"
export XDG_DATA_HOME

menus_start
select_all_open_menu 2 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
set -- $(last_line "browse: menu item File|Export... " | sed 's/.*File|Export\.\.\. //')
[ "$5" = enabled ] || fail "File > Export... is disabled"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
wait_trace_after "$MARK" "exportdlg: shown 1 rows" 60
wait_trace_after "$MARK" "exportdlg: control application " 30
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - 2 Photos in 1 Folder$') || fail "no window \"Export - 2 Photos in 1 Folder\""
xdotool windowactivate --sync "$dlg" 2>/dev/null

# ctl NAME: X Y the centre of the control NAME as last traced shown after MARK (waits for it), XL
# a point on its left end (a check box takes clicks on its box and text only).
ctl() {
  ct_deadline=$(($(now_ms) + 30000))
  while :; do
    ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "exportdlg: control $1 .* shown\$" | tail -n 1)
    [ -n "$ct_line" ] && break
    [ "$(now_ms)" -lt "$ct_deadline" ] || fail "no shown $1 in the trace"
    sleep 0.05
  done
  set -- ${ct_line#*"control $1 "}
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
  XL=$(($1 + 8))
}
# The preset's row: current and enabled.
set -- $(last_line "exportdlg: row Web " | sed 's/.*exportdlg: row Web //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Web's box"
wait_trace_after "$MARK" "exportdlg: row Web " 30
screenshot export_destination/opened >/dev/null

ctl subfolderdisclosure
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the disclosure arrow"
ctl subfoldertemplate
TX=$X TY=$Y
ctl generatesubfolders
trace_mark
xdotool mousemove --sync "$XL" "$Y" click 1 || fail "xdotool on Generate Subfolders"
wait_trace_after "$MARK" "exportdlg: estimate Web " 30
xdotool mousemove --sync "$TX" "$TY" click 1 || fail "xdotool on the template"
xdotool type --delay 20 "{foldername}"
wait_trace_after "$MARK" "exportdlg: estimate Web " 30
# The template kept as a subfolder naming preset: Save New Preset... from the editor's presets.
# (The controls are traced again after each edit of the template.)
ctl subfolderpresets
trace_mark
MARK_PRESETS=$MARK
shown=$(windows_shown)
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the subfolder presets"
wait_windows_more "$shown" 30
sleep 0.3
screenshot export_destination/subfolder_presets >/dev/null
xdotool type --delay 50 "Save"
xdotool key Return
nd=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Preset$') || fail "no Save Preset window for the naming preset"
xdotool windowactivate --sync "$nd" 2>/dev/null
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "By folder"
xdotool key Return
wait_trace_after "$MARK_PRESETS" "rename: presets folder.rules.category 1 By folder" 30
sleep 0.5
screenshot export_destination/subfolder_preset_saved >/dev/null
ctl openinapp
trace_mark
xdotool mousemove --sync "$XL" "$Y" click 1 || fail "xdotool on Open in"
wait_trace_after "$MARK" "exportdlg: estimate Web " 30
sleep 0.5
screenshot export_destination/destination >/dev/null

# Export: the changed preset is offered for saving first (No: exported with the changes).
export_clicked export_destination/save_question
for name in p1 p2; do
  [ -f "$OUT/Pictures/$name.jpg" ] || fail "no Pictures/$name.jpg: $(find "$OUT" | sort | tr '\n' ' ')"
done
deadline=$(($(now_ms) + 30000))
until [ -f "$T/opened.txt" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the files were not opened in Proof & Look"
  sleep 0.1
done
[ "$(wc -l <"$T/opened.txt")" -eq 2 ] || fail "the application was given $(cat "$T/opened.txt")"
grep -qx "$OUT/Pictures/p1.jpg" "$T/opened.txt" || fail "the application was not given p1.jpg: $(cat "$T/opened.txt")"
sleep 0.5
screenshot export_destination/exported >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
