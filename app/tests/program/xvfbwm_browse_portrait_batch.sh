#!/bin/sh
# Under an X server with a window manager: two JPEGs with faces in side files, one of them with
# settings of its own. Settings > Portrait Batch..., reached with the keyboard from the menu bar,
# opens the batch dialog filled from the settings (the photos' folder with its subfolders, an
# output folder, JPEG); Run, then Yes to the one question before the photos' settings are
# replaced: the progress ends in the counts, both copies are in the output folder as
# "name_Zelk.jpg" at the photos' size, and the photos carry the edit (qvcatalog get --settings).
# A second run answered No writes "name_Zelk_1.jpg" and leaves the settings as they were.
# Screens in <build>/screenshots/portrait_batch_*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
catalogue_tool
mkdir -p "$P0/sub" "$T/out" || fail "cannot make the folders"
made_picture "$P0/a.jpg" -size 640x480 plasma:fractal || fail "no convert"
made_picture "$P0/sub/b.jpg" -size 480x360 plasma:fractal || fail "no convert"
echo '[{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140}]' >"$P0/a.jpg.faces.json"
echo '[{"x":50,"y":40,"w":100,"h":120}]' >"$P0/sub/b.jpg.faces.json"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BatchSaveSourcePath "$P0" >/dev/null || fail "qvsettings source"
"$QS" set BatchSaveIncludeSubfolders true --as bool >/dev/null || fail "qvsettings subfolders"
"$QS" set BatchSaveDestinationPath "$T/out" >/dev/null || fail "qvsettings destination"
"$QS" set BatchSaveFileType 2 --as int >/dev/null || fail "qvsettings file type"
[ "$("$QC" get --settings "$P0/a.jpg")" = none ] || fail "a.jpg has settings before the batch"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"

# run_batch NAME ANSWER: Settings (File, Edit, Album, Photo, Settings) > the entry above its last, the
# dialog accepted with Return, the question answered, the counts box waited for and closed.
# new_window NAME SECONDS: waits for a shown window of the program named NAME that was not there
# when the run began (a box closed a moment ago may still be listed).
new_window() {
  nw_deadline=$(($(now_ms) + $2 * 1000))
  while :; do
    for id in $(windows --onlyvisible --pid "$P" --name "$1"); do
      case " $BEFORE " in *" $id "*) ;; *) FOUND=$id; return 0 ;; esac
    done
    [ "$(now_ms)" -lt "$nw_deadline" ] || return 1
    sleep 0.1
  done
}

run_batch() {
  BEFORE=$(windows --pid "$P" --name '.' | tr '\n' ' ')
  trace_mark
  xdotool key --delay 150 alt Right Right Right Right Down Up Up || fail "cannot reach Portrait Batch"
  screenshot "portrait_batch_$1_menu" >/dev/null
  xdotool key Return || fail "cannot pick Portrait Batch"
  new_window '^Portrait Batch$' 30 || fail "$1: no batch dialog"
  BEFORE="$BEFORE $FOUND"
  sleep 0.5
  screenshot "portrait_batch_$1_dialog" >/dev/null
  xdotool key Return || fail "$1: cannot run the batch"
  # The question names the photos; Yes or No by its mnemonic.
  wait_trace_after "$MARK" "portrait batch: asking 2" 60
  new_window '^Replace Photo Settings$' 30 || fail "$1: no question"
  sleep 0.5
  screenshot "portrait_batch_$1_question" >/dev/null
  xdotool key "$2" || fail "$1: cannot answer"
  # The counts box once the copies are written.
  wait_trace_after "$MARK" "portrait batch: ended 0 found 2 written 2 failed 0" 120
  new_window '^Portrait Batch$' 60 || fail "$1: no counts"
  sleep 0.5
  screenshot "portrait_batch_$1_done" >/dev/null
  xdotool key Return || fail "$1: cannot close the counts"
}

run_batch first alt+y 2
[ -f "$T/out/a_Zelk.jpg" ] && [ -f "$T/out/b_Zelk.jpg" ] || fail "first: copies $(ls "$T/out")"
[ "$(identify -format '%wx%h' "$T/out/a_Zelk.jpg")" = 640x480 ] || fail "a_Zelk.jpg is not the photo's size"
[ "$(identify -format '%wx%h' "$T/out/b_Zelk.jpg")" = 480x360 ] || fail "b_Zelk.jpg is not the photo's size"
SETTINGS=$("$QC" get --settings "$P0/a.jpg")
case "$SETTINGS" in *sha256*) ;; *) fail "a.jpg has no settings after Yes: $SETTINGS" ;; esac

run_batch second alt+n 4
[ -f "$T/out/a_Zelk_1.jpg" ] && [ -f "$T/out/b_Zelk_1.jpg" ] || fail "second: copies $(ls "$T/out")"
[ "$("$QC" get --settings "$P0/a.jpg")" = "$SETTINGS" ] || fail "No changed a.jpg's settings"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
