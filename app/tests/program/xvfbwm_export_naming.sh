#!/bin/sh
# Under an X server with a window manager, from a fresh home: two photos, a preset "Web" stored
# with qvexport whose naming is on with an empty template, the photos selected and File >
# Export... clicked. Export refuses the empty template ("Name Field is Empty", nothing written);
# "{filename}-{seq_nnn}" typed into the Naming pane's token field turns into two boxes, the
# example reads "p1-001.jpg", and Export (not saving the changes) writes p1-001.jpg and
# p2-002.jpg. Screens in <build>/screenshots/export_naming/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh export_naming 2
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
printf '%s\n' '{"name": "Web", "fileType": 2, "quality": 90, "dest": 1,
 "destFolder": {"version": 1, "path": "'"$OUT"'", "folder": true},
 "rename": {"enabled": true, "expanded": true, "rename": ""}}' >"$T/web.json"
"$QE" preset add --json "$T/web.json" | grep -q '"name"' || fail "qvexport preset add"

menus_start
select_all_open_menu 2 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
set -- $(last_line "browse: menu item File|Export... " | sed 's/.*File|Export\.\.\. //')
[ "$5" = enabled ] || fail "File > Export... is disabled"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
wait_trace_after "$MARK" "exportdlg: shown 1 rows" 60
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - 2 Photos in 1 Folder$') || fail "no window \"Export - 2 Photos in 1 Folder\""
xdotool windowactivate --sync "$dlg" 2>/dev/null
# The preset's row: current and enabled.
set -- $(last_line "exportdlg: row Web " | sed 's/.*exportdlg: row Web //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Web's box"
wait_trace_after "$MARK" "exportdlg: field naming|template " 30
last_line "exportdlg: pane Naming " | grep -q " on\$" || fail "the Naming pane is off: $(last_line "exportdlg: pane Naming ")"
screenshot export_naming/opened >/dev/null

# Export with the empty template: refused with its warning, nothing written.
trace_mark
click_traced "exportdlg: button Export"
deadline=$(($(now_ms) + 30000))
found=
while [ -z "$found" ]; do
  for id in $(windows --onlyvisible --pid "$P" --name '^Name Field is Empty$'); do found=$id; done
  [ "$(now_ms)" -lt "$deadline" ] || fail "no warning of the empty name field"
  sleep 0.1
done
sleep 0.5
screenshot export_naming/empty_refused >/dev/null
xdotool key Return || fail "cannot close the warning"
grep -aq "export: started" "$T/trace" && fail "the export started with an empty template"

# The template typed into the token field: the keys become boxes, the example names p1.
set -- $(last_line "exportdlg: field naming|template " | sed 's/.*naming|template //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the template"
xdotool type --delay 30 "{filename}-{seq_nnn}"
wait_trace_after "$MARK" "exportdlg: example p1-001.jpg" 30
sleep 0.5
screenshot export_naming/named >/dev/null

# Export: the changed preset is offered for saving first (No: exported with the changes).
export_clicked
for name in p1-001 p2-002; do
  [ -f "$OUT/$name.jpg" ] || fail "no $name.jpg: $(ls -A "$OUT" | tr '\n' ' ')"
done
sleep 0.5
screenshot export_naming/exported >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
