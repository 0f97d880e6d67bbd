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
share_copy_to_folder 1 "$OUT" $SHOTS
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
share_scratch_emptied
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
