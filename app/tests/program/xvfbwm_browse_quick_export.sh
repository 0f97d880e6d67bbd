#!/bin/sh
# Under an X server with a window manager, the program without root's right to pass permissions:
# the browse's File > "Quick Export" on the selected photo asks where ("Save Photo"), then the
# JPEG quality ("Format Options"). Cancel there writes nothing; OK writes a JPEG of the photo's
# size carrying a colour profile; a folder that refuses writing shows the writer's code in a box
# and keeps nothing. The screens are kept as <build>/screenshots/browse_quick_export/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh browse_quick_export 2
program_unprivileged
OUT="$T/out"
LOCKED="$T/locked"
mkdir -p "$OUT" "$LOCKED" && chmod 0555 "$LOCKED" || fail "no folders"
menus_start
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
wait_trace "browse: selection 1 of " 60

# quick_export PATH SHOT: File > Quick Export, PATH typed into the save dialog and accepted, the
# quality dialog waited for and its screen saved as SHOT.
quick_export() {
  qe_asked=$(count_lines "quickexport: asks ")
  open_menu File
  browse_menu_entry File "Quick Export"
  wait_more "$qe_asked" "quickexport: asks " 60
  qe_dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
  sleep 0.5
  xdotool windowactivate --sync "$qe_dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 5 "$1" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  qe_options=$(wait_window 60 --onlyvisible --pid "$P" --name '^Format Options$') || fail "no Format Options dialog"
  sleep 0.5
  xdotool windowactivate --sync "$qe_options" 2>/dev/null || true
  shot "$2" >/dev/null
}

# Cancelled at the quality: nothing written.
n=$(count_lines "quickexport: cancelled")
quick_export "$OUT/q1.jpg" 01_quality
xdotool key Escape || fail "xdotool key"
wait_more "$n" "quickexport: cancelled" 30
[ -z "$(ls -A "$OUT")" ] || fail "a cancelled quick export wrote $(ls -A "$OUT")"

# Accepted: the JPEG.
quick_export "$OUT/q1.jpg" 02_quality_again
xdotool key Return || fail "xdotool key"
wait_trace "quickexport: wrote $OUT/q1.jpg" 120
sleep 0.5
shot 03_written >/dev/null
[ "$(identify -format '%m %w %h' "$OUT/q1.jpg")" = "JPEG 320 240" ] || fail "saved $(identify -format '%m %w %h' "$OUT/q1.jpg")"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT/q1.jpg" | grep -q . || fail "the saved file carries no colour profile"

# A folder that refuses writing: the code in a box titled with the product's name, nothing there.
n=$(count_lines "quickexport: failed ")
quick_export "$LOCKED/q2.jpg" 04_quality_locked
xdotool key Return || fail "xdotool key"
wait_more "$n" "quickexport: failed " 120
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Zelk Lumora') || fail "no message box for the refused folder"
sleep 0.5
shot 05_refused >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return || fail "xdotool key"
[ -z "$(ls -A "$LOCKED")" ] || fail "the refused folder holds $(ls -A "$LOCKED")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
chmod 0755 "$LOCKED"
exit 0
