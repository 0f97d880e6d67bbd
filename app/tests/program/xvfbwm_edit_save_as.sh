#!/bin/sh
# Under an X server with a window manager: a PNG open in the edit module is saved as a JPEG. The
# File menu's Quick Export (its shortcut) opens the save dialog "Save Photo", where the person
# types a name ending in ".jpg"; the quality dialog "Format Options" is confirmed; the file written
# is a JPEG of the photo's size carrying a colour profile.
# The screens are kept as <build>/screenshots/edit_save_as_{dialog,quality,done}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/photo.png"
convert -size 320x200 gradient:red-blue "$F" || fail "convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null || true
asked=$(count_lines "quickexport: asks ")
xdotool key --clearmodifiers ctrl+alt+shift+x || fail "xdotool key"
wait_more "$asked" "quickexport: asks " 60
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
OUT="$T/saved.jpg"
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT" || fail "xdotool type"
screenshot edit_save_as_dialog >/dev/null
xdotool key Return || fail "xdotool key"
options=$(wait_window 60 --onlyvisible --pid "$P" --name '^Format Options$') || fail "no Format Options dialog"
sleep 0.5
screenshot edit_save_as_quality >/dev/null
xdotool windowactivate --sync "$options" 2>/dev/null || true
xdotool key Return || fail "xdotool key"
wait_trace "quickexport: wrote $OUT" 120
sleep 0.5
screenshot edit_save_as_done >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(identify -format '%m %w %h' "$OUT")" = "JPEG 320 200" ] || fail "saved $(identify -format '%m %w %h' "$OUT")"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT" | grep -q . || fail "the saved file carries no colour profile"
exit 0
