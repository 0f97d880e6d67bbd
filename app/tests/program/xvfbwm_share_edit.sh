#!/bin/sh
# Under an X server with a window manager: a photo open in the edit module is shared. The share
# button, then "Copy to Folder..." from its menu; the folder dialog takes a folder: the open photo
# is rendered as it stands in the edit module into a full-size JPEG in sRGB and copied there; the
# scratch folder is empty again once the share is over. Screens in
# <build>/screenshots/share_edit/*.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SHOTS=share_edit
rm -rf "${SCREENSHOTS:?}/$SHOTS"
mkdir -p "$SCREENSHOTS/$SHOTS" || fail "cannot make $SCREENSHOTS/$SHOTS"
F="$T/beach.png"
convert -size 320x200 gradient:red-blue "$F" || fail "convert"
OUT="$T/shared"
mkdir -p "$OUT" || fail "cannot make $OUT"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null || true
deadline=$(($(now_ms) + 30000))
until last_line "share: button " | grep -q " enabled\$"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the share button is not enabled: $(last_line "share: button ")"
  sleep 0.1
done
set -- $(last_line "share: button " | sed 's/.*share: button //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the share button"
wait_trace_after "$MARK" "share: menu item Copy to Folder...|" 30
sleep 0.3
screenshot $SHOTS/menu >/dev/null
set -- $(last_line "share: menu item Copy to Folder...|" | sed 's/.*Copy to Folder\.\.\.|//')
[ "$5" = enabled ] || fail "Copy to Folder... is disabled"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Copy to Folder..."
wait_trace_after "$MARK" "share: ready 1 files" 120
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Copy to Folder$') || fail "no Copy to Folder dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT" || fail "xdotool type"
screenshot $SHOTS/folder >/dev/null
xdotool key Return || fail "xdotool key"
deadline=$(($(now_ms) + 30000))
until [ -f "$OUT/beach.jpg" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo was not copied: $(ls "$OUT" | tr '\n' ' ')"
  sleep 0.1
done
sleep 0.5
screenshot $SHOTS/copied >/dev/null
[ "$(identify -format '%m %w %h' "$OUT/beach.jpg")" = "JPEG 320 200" ] ||
  fail "beach.jpg is $(identify -format '%m %w %h' "$OUT/beach.jpg")"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT/beach.jpg" | grep -q sRGB ||
  fail "beach.jpg is not tagged sRGB: $(exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT/beach.jpg")"
# Red at the top, blue at the bottom, as the photo shows.
top=$(convert "$OUT/beach.jpg" -crop 1x1+160+5 -format '%[fx:int(255*r)] %[fx:int(255*b)]' info:)
bottom=$(convert "$OUT/beach.jpg" -crop 1x1+160+194 -format '%[fx:int(255*r)] %[fx:int(255*b)]' info:)
set -- $top $bottom
[ "$1" -gt 200 ] && [ "$2" -lt 60 ] && [ "$3" -lt 60 ] && [ "$4" -gt 200 ] || fail "top (r b) $top, bottom $bottom"
scratch=$(find "$ZELK_HOME" -type d -name TempShareFolder | head -n 1)
[ -n "$scratch" ] || fail "no scratch folder under the home"
deadline=$(($(now_ms) + 20000))
while [ -n "$(ls -A "$scratch")" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the scratch folder still holds $(ls "$scratch" | tr '\n' ' ')"
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
