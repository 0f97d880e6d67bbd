#!/bin/sh
# Under an X server with a window manager: a catalogued photo selected and File > Export... opened
# (JPEG, quality 90, sRGB). The mouse wheel over the Profile box and over the Quality slider, neither
# clicked, scrolls the dialog's options and changes neither: with the destination "Same Folder as
# Original", Export writes p1.jpg in sRGB with its profile at quality 90 (exiftool and identify read
# it back). Screens in <build>/screenshots/export_dialog_wheel/*.png.
. "$(dirname "$0")/lib.sh"
export_photo_fresh export_dialog_wheel 300x200 "rgb(40,120,200)"
command -v exiftool >/dev/null || fail "no exiftool"

menus_start
export_dialog_opened 1 "Export - 1 Photo in 1 Folder"
wait_trace_after "$MARK" "exportdlg: file type JPEG quality 90 " 30
sleep 0.5
shot opened >/dev/null

# The Quality slider's track lies left of its field, the Profile box a row above them (neither
# traced: placed from the field's box "X Y W H").
export_control quality
QX=$((X - 90)) QY=$Y
PX=$((X - 150)) PY=$((Y - 26))
# Each from the top of the options, where those places hold: the first notch lands on the
# control (the others wherever the options have scrolled to), then back to the top.
xdotool mousemove --sync "$PX" "$PY" click --repeat 3 --delay 150 5 || fail "xdotool wheel over the Profile box"
sleep 0.5
shot profile_wheel >/dev/null
xdotool click --repeat 12 --delay 100 4 || fail "xdotool wheel back"
xdotool mousemove --sync "$QX" "$QY" click --repeat 3 --delay 150 5 || fail "xdotool wheel over the Quality slider"
sleep 0.5
shot quality_wheel >/dev/null
# Back to the top, where the traced places of the destination's controls hold.
xdotool click --repeat 12 --delay 100 4 || fail "xdotool wheel back"
sleep 0.5
shot back >/dev/null

export_to_same_folder
shot exported >/dev/null
[ -f "$P0/p1.jpg" ] || fail "no p1.jpg beside the photo: $(ls "$P0")"
exiftool -s3 -ICC_Profile:ProfileDescription "$P0/p1.jpg" | grep -q sRGB ||
  fail "the wheel changed the profile: p1.jpg carries $(exiftool -s3 -ICC_Profile:ProfileDescription "$P0/p1.jpg")"
[ "$(identify -format '%Q' "$P0/p1.jpg")" = 90 ] || fail "the wheel changed the quality: p1.jpg has $(identify -format '%Q' "$P0/p1.jpg")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
