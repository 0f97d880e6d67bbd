#!/bin/sh
# Under an X server with a window manager, from a fresh home: a catalogued 600 x 400 PNG photo
# selected and File > Export... clicked with Ctrl held, which shows the dialog's "Enable Logging"
# ticked. With a folder chosen as the destination (typed into the folder chooser) and resizing on
# (long edge 300), Export writes p1.jpg there, and the photo's step times (Load, Render, Metadata,
# Resize, Apply Color Profile, Watermarks, Sharpen, Save, Finish Action, Total) are in the
# program's log and in the run's own export log beside the file. Screens in
# <build>/screenshots/export_step_times/*.png.
. "$(dirname "$0")/lib.sh"
export_photo_fresh export_step_times 600x400 "rgb(60,160,90)"

menus_start
grid_cell p1.png
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
wait_trace "browse: selection 1 of" 30
trace_mark
open_menu File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
# Ctrl held as the entry is clicked: the dialog offers its logging, ticked.
xdotool keydown ctrl || fail "xdotool keydown ctrl"
browse_menu_entry File "Export..."
wait_trace_after "$MARK" "exportdlg: shown " 60
xdotool keyup ctrl || fail "xdotool keyup ctrl"
wait_trace_after "$MARK" "exportdlg: control logging " 30
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name "^Export - 1 Photo in 1 Folder\$") || fail "no Export dialog"
xdotool windowactivate --sync "$dlg" 2>/dev/null
last_line "exportdlg: control logging " | grep -q " shown$" || fail "no Enable Logging: $(last_line 'exportdlg: control logging ')"

# Resizing on, Long Edge 300.
export_control resizeswitch
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the resize switch"
wait_trace_after "$MARK" "exportdlg: resize on controls enabled" 30
export_long_edge 300
sleep 0.3
shot logging >/dev/null

# The destination: a folder typed into the chooser of Choose....
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
export_control choose
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on Choose..."
xdotool search --sync --onlyvisible --name "Choose the destination directory" >/dev/null 2>&1 || fail "no folder chooser"
sleep 1
trace_mark
xdotool type --delay 20 "$OUT" || fail "xdotool type in the folder chooser"
xdotool key Return || fail "xdotool Return in the folder chooser"
wait_trace_after "$MARK" "exportdlg: estimate " 30
sleep 0.3
shot destination >/dev/null
export_clicked
[ "$(identify -format '%wx%h' "$OUT/p1.jpg")" = 300x200 ] || fail "p1.jpg is $(identify -format '%wx%h' "$OUT/p1.jpg")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

APPLOG=$(log)
[ -n "$APPLOG" ] || fail "no program log"
RUNLOG="$OUT/ExportLog.txt"
[ -f "$RUNLOG" ] || fail "no export log beside the file: $(ls -A "$OUT")"
# (The program's log starts each line with its time and the program's name.)
for file in "$APPLOG" "$RUNLOG"; do
  grep -aq "Export: Benchmarks for p1.png:" "$file" || fail "no step times in $file: $(grep -a 'Export' "$file")"
  for step in Load Render Metadata Resize "Apply Color Profile" Watermarks Sharpen Save "Finish Action" Total; do
    grep -aqE "(^| - ) $step: [0-9]+ ms$" "$file" || fail "no \"$step\" time in $file: $(grep -a 'Export' "$file")"
  done
done
# The whole is no shorter than its load, render and save.
awk '/^ Load: / { l = $2 } /^ Render: / { r = $2 } /^ Save: / { s = $2 } /^ Total: / { t = $2 }
     END { exit !(t >= l + r + s) }' "$RUNLOG" || fail "the total is shorter than its parts: $(cat "$RUNLOG")"
cp "$RUNLOG" "$SHOTS/ExportLog.txt"
