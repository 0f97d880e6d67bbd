#!/bin/sh
# Under an X server with a window manager, from a fresh home, as an unprivileged user: a folder
# of generated photos with a subfolder and a JPEG cut in half, a develop preset "+1 EV" stored,
# and a file of the output's name already in the destination. File > "Batch Process..." opens the
# dialog on the folder in view; Include Subfolders, the preset, Resize to Long Edge 1024, the names
# Current Name + Text "_b", JPEG 90, a destination folder with Match Source Folders; Run: the
# progress "Batch", then the summary "3 files processed, 1 failed" naming the broken file, whose
# Show Log opens the log that holds the broken file's error. The
# destination mirrors the tree with "<name>_b.jpg" files 1024 pixels on their long edge, each
# brighter than its source and carrying its ICC profile; the file that was there is untouched
# and the new one beside it is numbered. Screens in <build>/screenshots/browse_batch_*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
QSTACK=$(dirname "$VINTREL")/../tools/qvstack/qvstack
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QSTACK" ] && [ -x "$QP" ] || fail "no qvstack or qvpresets (build them)"
OUT="$T/out"
mkdir -p "$P0/sub" "$OUT" || fail "cannot make the folders"
made_picture "$P0/p1.jpg" -size 1500x1000 plasma:fractal -seed 1 || fail "no convert"
made_picture "$P0/p2.jpg" -size 900x1200 plasma:fractal -seed 2 || fail "no convert"
made_picture "$P0/sub/p3.jpg" -size 1600x900 plasma:fractal -seed 3 || fail "no convert"
head -c $(($(stat -c %s "$P0/p1.jpg") / 2)) "$P0/p1.jpg" >"$P0/broken.jpg" || fail "cannot cut the JPEG"
printf 'the user'"'"'s own file\n' >"$OUT/p2_b.jpg"
"$QSTACK" archive "$P0/p1.jpg" --set ToneEnhancerExposure=1 --out "$T/ev.plist" >/dev/null || fail "qvstack archive"
LOOKS=$("$QP" category add Looks | sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p')
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
"$QP" preset add --category "$LOOKS" --name "+1 EV" --data "$T/ev.plist" >/dev/null || fail "qvpresets preset add"
# Show Log hands the log to the desktop's opener: here an xdg-open on PATH that keeps its path.
mkdir -p "$T/bin" || fail "no folder for the opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$T/opened.list" >"$T/bin/xdg-open" && chmod +x "$T/bin/xdg-open" ||
  fail "no opener"
PATH="$T/bin:$PATH"
export PATH
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
program_unprivileged

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"

trace_mark
open_menu File
wait_trace_after "$MARK" "browse: menu item File|Batch Process... " 30
browse_menu_entry File "Batch Process..."
wait_trace_after "$MARK" "dialog: shown HMBatchDialog" 60
wait_trace_after "$MARK" "batch: button Run " 30
DIALOG=$(wait_window 30 --onlyvisible --pid "$P" --name '^Batch$') || fail "no Batch dialog window"
last_line "batch: field Source " >/dev/null

# field NAME: X Y to the middle of the newest traced control NAME of the dialog.
field() {
  f_line=$(last_line "batch: $1 $2 ")
  [ -n "$f_line" ] || fail "no $1 $2 in the trace"
  box_centre "${f_line#*"batch: $1 $2 "}" 1
}
click_field() {
  field "$1" "$2"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $2"
}
# typed NAME TEXT: the text field NAME emptied and TEXT typed into it.
typed() {
  click_field field "$1"
  xdotool key --clearmodifiers ctrl+a BackSpace && xdotool type --delay 20 "$2" || fail "xdotool type into $1"
}

click_field field Include_Subfolders
# The preset's list: None, then "+1 EV".
click_field field Develop_Preset
sleep 0.5
xdotool key Down Return || fail "cannot choose the preset"
click_field field Resize
typed Long_Edge 1024
typed Destination "$OUT"
click_field field Match_Source_Folders
# A second rule after Current Name: Text "_b".
n=$(count_lines "batch: rules 2")
click_field button Rule1_Add
wait_more "$n" "batch: rules 2" 30
n=$(count_lines "batch: field Rule2_Text ")
click_field field Rule2_Type
sleep 0.5
xdotool key Down Return || fail "cannot choose Text"
wait_more "$n" "batch: field Rule2_Text " 30
typed Rule2_Text _b
sleep 0.5
screenshot browse_batch_01_dialog >/dev/null

trace_mark
click_field button Run
wait_trace_after "$MARK" "batch: done " 300
wait_trace_after "$MARK" "batch: summary " 60
BOX=$(wait_window 60 --onlyvisible --pid "$P" --name '^Batch$') || fail "no summary"
sleep 1
screenshot browse_batch_02_summary >/dev/null
SUMMARY=$(last_line "batch: summary ")
echo "$SUMMARY" | grep -qF "3 files processed, 1 failed" || fail "summary: $SUMMARY"
echo "$SUMMARY" | grep -qF "broken.jpg" || fail "the summary does not name the broken file: $SUMMARY"
last_line "batch: done " | grep -q "batch: done 4 3 1 " || fail "counts: $(last_line 'batch: done ')"
# Show Log: the log the opener is given names the broken file with its error.
wait_trace_after "$MARK" "batch: button Show_Log " 30
click_field button Show_Log
wait_trace_after "$MARK" "batch: show log 0" 30
deadline=$(($(now_ms) + 30000))
until [ -s "$T/opened.list" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the opener was not given the log"
  sleep 0.1
done
LOG=$(head -n 1 "$T/opened.list" | sed 's|^file://||; s/%20/ /g')
grep -qF "Batch: $P0/broken.jpg failed with error 1003." "$LOG" ||
  fail "the log $LOG does not name the broken file: $(grep 'Batch:' "$LOG" | tail -n 5)"

[ "$(cat "$OUT/p2_b.jpg")" = "the user's own file" ] || fail "the file that was there was written over"
for pair in "p1_b.jpg:p1.jpg" "p2_b 1.jpg:p2.jpg" "sub/p3_b.jpg:sub/p3.jpg"; do
  out="$OUT/${pair%%:*}"
  src="$P0/${pair#*:}"
  [ -f "$out" ] || fail "no $out; the destination holds: $(cd "$OUT" && find . -type f | sort | tr '\n' ' ')"
  [ "$(identify -format %m "$out")" = JPEG ] || fail "$out is no JPEG"
  size=$(identify -format '%w %h' "$out")
  long=$(echo "$size" | awk '{ print ($1 > $2) ? $1 : $2 }')
  [ "$long" -eq 1024 ] || fail "$out is $size"
  identify -format '%[profiles]' "$out" | grep -q icc || fail "$out carries no ICC profile"
  brighter=$(convert "$src" -resize 1024x1024 -colorspace gray -format '%[fx:mean]' info: |
    awk -v o="$(convert "$out" -colorspace gray -format '%[fx:mean]' info:)" '{ print (o > $1 + 0.03) ? 1 : 0 }')
  [ "$brighter" = 1 ] || fail "$out is not brighter than its source"
done
[ ! -e "$OUT/broken_b.jpg" ] || fail "the broken file was written"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
