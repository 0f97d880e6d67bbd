#!/bin/sh
# Under an X server with a window manager, from a fresh home (no export preset kept yet, the
# document edit options at their 16-bit Photoshop copies): a catalogued PNG photo selected and
# File > Export... clicked. The dialog opens on an export's own defaults, JPEG at quality 90 (not
# Photoshop); with the destination "Same Folder as Original", Export writes p1.jpg beside the
# photo: exiftool reads a JPEG in sRGB with its profile, of the photo's size, at quality 90.
# Screens in <build>/screenshots/export_first_defaults/*.png.
. "$(dirname "$0")/lib.sh"
export_photo_fresh export_first_defaults 300x200 "rgb(40,120,200)"
command -v exiftool >/dev/null || fail "no exiftool"

menus_start
export_dialog_opened 1 "Export - 1 Photo in 1 Folder"
wait_trace_after "$MARK" "exportdlg: file type " 30
sleep 0.5
shot opened >/dev/null
line=$(last_line "exportdlg: file type ")
echo "$line" | grep -q "exportdlg: file type JPEG quality 90 " || fail "the first export opens on: $line"

export_to_same_folder
shot exported >/dev/null
[ -f "$P0/p1.jpg" ] || fail "no p1.jpg beside the photo: $(ls "$P0")"
[ "$(exiftool -s3 -FileType "$P0/p1.jpg")" = JPEG ] || fail "p1.jpg is $(exiftool -s3 -FileType "$P0/p1.jpg")"
[ "$(exiftool -s3 -ImageSize "$P0/p1.jpg")" = 300x200 ] || fail "p1.jpg is $(exiftool -s3 -ImageSize "$P0/p1.jpg")"
exiftool -s3 -ICC_Profile:ProfileDescription "$P0/p1.jpg" | grep -q sRGB ||
  fail "p1.jpg carries no sRGB profile: $(exiftool -s3 -ICC_Profile:ProfileDescription "$P0/p1.jpg")"
# The quality the file's quantisation tables stand for.
[ "$(identify -format '%Q' "$P0/p1.jpg")" = 90 ] || fail "p1.jpg has the quality $(identify -format '%Q' "$P0/p1.jpg")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
