#!/bin/sh
# Under an X server with a window manager, from a fresh home: the three presets of
# tests/fixtures/export/dialog-*.json stored with qvexport ("Web": JPEG, long edge 800 px; "Print":
# TIFF with LZW at full size; "Archive": PNG; each into a subfolder beside the originals), three
# textured photos in two folders (Pictures and Pictures/more) selected with Ctrl+A, File >
# Export... clicked: the dialog "Export - 3 Photos in 2 Folders" lists the presets in natural
# order; Print's and Web's boxes are clicked (both enabled, Web current), the quality typed down
# and the traced estimate follows; Save Preset under "web" is refused as in use, then "Web Small"
# is stored and gets its row; Export (the questions answered) writes every enabled preset's files,
# and the dialog's estimate of Print lies within 25 % of what it wrote. Screens in
# <build>/screenshots/export_dialog/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_dialog
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$P0/more" || fail "cannot make $SHOTS"
textured_photos "$P0" 2 1600x1200
made_picture "$P0/more/p3.jpg" -size 1200x1600 plasma:fractal -seed 3 +noise Gaussian || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
# The presets a new user would store: tests/fixtures/export/dialog-*.json, each writing beside the
# originals into a subfolder of its own (web, print, archive).
for fixture in "$(dirname "$0")"/../../../tests/fixtures/export/dialog-*.json; do
  "$QE" preset add --json "$fixture" | grep -q '"name"' || fail "qvexport preset add $fixture"
done
[ "$("$QE" preset list | grep -c '"name"')" -eq 3 ] || fail "three presets not stored: $("$QE" preset list)"
# out KIND NAME: the file of photo NAME the preset of subfolder KIND wrote (p3 lies in "more").
out() {
  case $2 in p3*) printf '%s' "$P0/more/$1/$2" ;; *) printf '%s' "$P0/$1/$2" ;; esac
}

menus_start
# The two photos and the folder "more" with the third.
select_all_open_menu 3 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
line=$(grep -aF "browse: menu item File|Export... " "$T/trace" | tail -n 1)
set -- ${line#*"File|Export... "}
[ "$5" = enabled ] || fail "File > Export... is disabled: $line"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
wait_trace_after "$MARK" "exportdlg: shown 3 rows" 60
wait_trace_after "$MARK" "exportdlg: button Export " 30
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - 3 Photos in 2 Folders$') ||
  fail "no window \"Export - 3 Photos in 2 Folders\""
ms=$(grep -a "exportdlg: shown" "$T/trace" | tail -n 1 | awk '{ print $(NF - 1) }')
echo "dialog shown in $ms ms"
# Natural order: Archive, Print, Web.
rows=$(grep -a "exportdlg: row " "$T/trace" | tail -n 3 | sed 's/.*exportdlg: row \([A-Za-z]*\) .*/\1/' | tr '\n' ' ')
[ "$rows" = "Archive Print Web " ] || fail "the rows are $rows"
screenshot export_dialog/opened >/dev/null

# box NAME STATE: the enable box of the newest traced row NAME (X Y), which must be STATE.
box() {
  bx_line=$(grep -a "exportdlg: row $1 [0-9-]* [0-9-]* [0-9]* [0-9]* [a-z]*\$" "$T/trace" | tail -n 1)
  [ -n "$bx_line" ] || fail "no row $1 in the trace"
  set -- ${bx_line#*"exportdlg: row $1 "}
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
  BOX_STATE=$5
}
# checked NAME: waits until the trace shows row NAME checked after MARK.
checked() {
  ck_deadline=$(($(now_ms) + 60000))
  until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "exportdlg: row $1 [0-9-]* [0-9-]* [0-9]* [0-9]* checked\$"; do
    [ "$(now_ms)" -lt "$ck_deadline" ] || fail "row $1 not checked in time"
    sleep 0.05
  done
}
for name in Print Web; do
  trace_mark
  box "$name"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the box of $name"
  checked "$name"
  wait_trace_after "$MARK" "exportdlg: estimate $name " 30
done
print_line=$(grep -a "exportdlg: estimate Print " "$T/trace" | tail -n 1)
PRINT_NEEDED=$(echo "$print_line" | awk '{ print $(NF - 1) }')
before=$(grep -a "exportdlg: estimate Web " "$T/trace" | tail -n 1 | awk '{ print $(NF - 2) }')
screenshot export_dialog/two_enabled >/dev/null

# The quality typed down: the estimate follows.
q_line=$(grep -a "exportdlg: control quality .* shown\$" "$T/trace" | tail -n 1)
[ -n "$q_line" ] || fail "no shown quality field in the trace"
set -- ${q_line#*"control quality "}
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click --repeat 3 1 || fail "xdotool on the quality"
xdotool key --clearmodifiers ctrl+a type "40"
xdotool key Tab
deadline=$(($(now_ms) + 60000))
after=$before
while [ "$after" = "$before" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the estimate stayed $before after the quality edit"
  sleep 0.1
  after=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "exportdlg: estimate Web " | tail -n 1 | awk '{ print $(NF - 2) }')
  [ -n "$after" ] || after=$before
done
echo "Web's file estimate $before MB at quality 90, $after MB at 40"
screenshot export_dialog/quality_40 >/dev/null

# Save Preset: "web" is in use (as "Web"), "Web Small" is taken.
name_dialog() {
  nd=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Preset$') || fail "no Save Preset window"
  xdotool windowactivate --sync "$nd" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a type "$1"
  xdotool key Return
}
click_traced "exportdlg: button Save Preset"
name_dialog "web"
sleep 0.5
found=
deadline=$(($(now_ms) + 30000))
while [ -z "$found" ] && [ "$(now_ms)" -lt "$deadline" ]; do
  [ "$(windows --onlyvisible --pid "$P" --name '^Save Preset$' | wc -l)" -ge 2 ] && found=1
  sleep 0.1
done
[ -n "$found" ] || fail "no refusal of the name in use"
screenshot export_dialog/name_in_use >/dev/null
xdotool key Return
sleep 0.5
trace_mark
name_dialog "Web Small"
wait_trace_after "$MARK" "exportdlg: row Web Small " 30
# Leaving Web, whose quality was edited, asks whether to save it: No keeps the stored one.
nd=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Preset$') || fail "no question on leaving Web"
sleep 0.5
screenshot export_dialog/leave_web >/dev/null
xdotool windowactivate --sync "$nd" 2>/dev/null
xdotool key n
checked "Web Small"
sleep 0.5
screenshot export_dialog/saved >/dev/null
"$QE" preset list | grep -q '"Web Small"' || fail "Web Small was not stored: $("$QE" preset list)"

# Export: the warning of several presets taken (OK).
trace_mark
click_traced "exportdlg: button Export"
for question in 1; do
  deadline=$(($(now_ms) + 20000))
  while [ "$(windows --onlyvisible --pid "$P" --name '^(Save Preset|Multiple Presets Enabled)$' | wc -l)" -eq 0 ]; do
    grep -aq "export: started" "$T/trace" && break 2
    [ "$(now_ms)" -lt "$deadline" ] || fail "no question $question after Export"
    sleep 0.1
  done
  screenshot export_dialog/multiple >/dev/null
  xdotool key Return
  sleep 0.5
done
wait_trace_after "$MARK" "export: ended 0" 180
sleep 1
screenshot export_dialog/exported >/dev/null
for name in p1 p2 p3; do
  [ -f "$(out print "$name.tif")" ] || fail "no $name.tif of Print: $(ls "$P0/print" "$P0/more/print")"
  [ -f "$(out web "$name.jpg")" ] || fail "no $name.jpg of Web: $(ls "$P0/web" "$P0/more/web")"
  [ -f "$(out web "$name 1.jpg")" ] || fail "no \"$name 1.jpg\" of Web Small: $(ls "$P0/web" "$P0/more/web")"
done
[ "$(identify -format '%wx%h' "$(out web p1.jpg)")" = 800x600 ] ||
  fail "Web's p1.jpg is $(identify -format '%wx%h' "$(out web p1.jpg)")"
[ ! -e "$P0/archive" ] && [ ! -e "$P0/more/archive" ] || fail "Archive was not enabled but wrote files"
written=$(du -cb "$P0/print"/*.tif "$P0/more/print"/*.tif | tail -n 1 | awk '{ print $1 / 1000000 }')
echo "Print: estimated $PRINT_NEEDED MB, written $written MB"
awk -v e="$PRINT_NEEDED" -v w="$written" 'BEGIN { exit !(w > 0 && e >= 0.75 * w && e <= 1.25 * w) }' ||
  fail "Print's estimate $PRINT_NEEDED MB is not within 25 % of the $written MB written"

# Opened again on the last preset, Web Small: Dimensions chosen, then "5 x 7 inches" from Common
# Sizes; Archive deleted from its row's menu; Cancel asks to save the change, No leaves the stored
# preset as it was.
trace_mark
open_menu File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
line=$(grep -aF "browse: menu item File|Export... " "$T/trace" | tail -n 1)
set -- ${line#*"File|Export... "}
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export... again"
wait_trace_after "$MARK" "exportdlg: shown 4 rows" 60
wait_trace_after "$MARK" "exportdlg: control commonsizes " 30
# (The selected folder "more" now also holds the files written into its subfolders: the title
# counts them.)
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - ') || fail "no dialog the second time"
echo "opened again: $(xdotool getwindowname "$dlg")"
xdotool windowactivate --sync "$dlg" 2>/dev/null
control() {
  ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "exportdlg: control $1 .* shown\$" | tail -n 1)
  [ -n "$ct_line" ] || fail "no shown $1 in the trace"
  set -- ${ct_line#*"control $1 "}
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
control resizetype
shown=$(windows_shown)
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on Resize to"
wait_windows_more "$shown" 30
xdotool key Home Return
trace_mark
deadline=$(($(now_ms) + 30000))
until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "exportdlg: control commonsizes .* shown\$" ||
  grep -a "exportdlg: control commonsizes .* shown\$" "$T/trace" >/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Common Sizes not shown after choosing Dimensions"
  sleep 0.1
done
MARK=0
control commonsizes
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on Common Sizes"
wait_trace_after "$MARK" "exportdlg: sizes menu 5 x 7 inches|" 30
line=$(grep -aF "exportdlg: sizes menu 5 x 7 inches|" "$T/trace" | tail -n 1)
set -- ${line#*"5 x 7 inches|"}
screenshot export_dialog/common_sizes_menu >/dev/null
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on 5 x 7 inches"
wait_trace_after "$MARK" "exportdlg: estimate Web Small " 30
sleep 0.5
screenshot export_dialog/common_size >/dev/null
# Archive deleted from its row's menu: asked first, then gone from the list and the store.
line=$(grep -a "exportdlg: rowmenu Archive [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
[ -n "$line" ] || fail "no menu button of Archive in the trace"
set -- ${line#*"rowmenu Archive "}
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Archive's menu"
wait_trace_after "$MARK" "exportdlg: row menu Delete|" 30
line=$(grep -aF "exportdlg: row menu Delete|" "$T/trace" | tail -n 1)
set -- ${line#*"Delete|"}
screenshot export_dialog/row_menu >/dev/null
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Delete"
nd=$(wait_window 30 --onlyvisible --pid "$P" --name '^Delete Preset$') || fail "no question before the deletion"
xdotool windowactivate --sync "$nd" 2>/dev/null
xdotool key y
deadline=$(($(now_ms) + 30000))
while "$QE" preset list | grep -q '"Archive"'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Archive is still stored"
  sleep 0.2
done
sleep 0.5
screenshot export_dialog/deleted >/dev/null
trace_mark
click_traced "exportdlg: button Cancel"
nd=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Preset$') || fail "no question on Cancel"
xdotool windowactivate --sync "$nd" 2>/dev/null
xdotool key n
deadline=$(($(now_ms) + 30000))
while [ -n "$(windows --onlyvisible --pid "$P" --name '^Export - ')" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the dialog stayed open after Cancel"
  sleep 0.1
done
"$QE" preset show "Web Small" | grep -q '"resizeByLongEdge": 800' || fail "Web Small changed: $("$QE" preset show "Web Small")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
