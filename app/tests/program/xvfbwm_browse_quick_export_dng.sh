#!/bin/sh
# Under an X server with a window manager, from a fresh home (the greeting answered): a raw selected
# in the browse, File > "Quick Export", a ".dng" name typed into "Save Photo" and accepted (no
# quality is asked for a DNG): the file keeps the raw's data (LinearRaw with the camera's colour
# matrix, the as-shot white and white level; LibRaw reads from it the very values it decodes from
# the raw). Then the JPEG beside it saved as DNG the same way is its
# rendered picture. Screens in <build>/screenshots/browse_quick_export_dng/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh browse_quick_export_dng 1
command -v exiftool >/dev/null || fail "no exiftool"
command -v dcraw_emu >/dev/null || fail "no dcraw_emu"
/usr/bin/python3 "$(dirname "$0")/../../../tests/fixtures/dnggen.py" cfa "$P0/r1.dng" --size 600x400 --fill chart \
  --neutral 0.5,1,0.8 --preview developed:0 || fail "no raw"
OUT="$T/out"
mkdir -p "$OUT" || fail "no folder"
seen_greeting
menus_start

# save_as_dng CELL PATH SHOT: the cell selected, File > Quick Export, PATH typed and accepted, the
# written file waited for and the screen saved as SHOT.
save_as_dng() {
  grid_cell "$1"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
  sleep 0.5
  sd_asked=$(count_lines "quickexport: asks ")
  open_menu File
  browse_menu_entry File "Quick Export"
  wait_more "$sd_asked" "quickexport: asks " 60
  sd_dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
  sleep 0.5
  xdotool windowactivate --sync "$sd_dialog" 2>/dev/null || true
  shot "$3_dialog" >/dev/null
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 5 "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  wait_trace "quickexport: wrote $2" 120
  sleep 0.5
  shot "$3" >/dev/null
}

save_as_dng r1.dng "$OUT/r1-saved.dng" 01_raw_saved
tags=$(exiftool -s -s -PhotometricInterpretation -CalibrationIlluminant1 -AsShotNeutral -WhiteLevel -BlackLevel \
  -SubIFD:ImageWidth -Make "$OUT/r1-saved.dng")
for want in "PhotometricInterpretation: Linear Raw" "CalibrationIlluminant1: D65" "AsShotNeutral: 1 1 1" \
  "WhiteLevel: 65535 65535 65535" "BlackLevel: 0 0 0" "ImageWidth: 600" "Make: Zelktest"; do
  echo "$tags" | grep -qF "$want" || fail "r1-saved.dng lacks \"$want\": $tags"
done
dcraw_emu -4 -o 0 -q 3 -w -c 0 -H 0 -Z "$T/src.ppm" "$P0/r1.dng" || fail "dcraw_emu on the raw"
dcraw_emu -4 -o 0 -r 1 1 1 1 -c 0 -Z "$T/dng.ppm" "$OUT/r1-saved.dng" || fail "dcraw_emu on the DNG"
cmp -s "$T/src.ppm" "$T/dng.ppm" || fail "r1-saved.dng does not hold the raw's values"

save_as_dng p1.jpg "$OUT/p1-saved.dng" 02_jpeg_saved
exiftool -s3 -CalibrationIlluminant1 "$OUT/p1-saved.dng" | grep -q D65 && fail "the JPEG's DNG has a camera's illuminant"
exiftool -s3 -SubIFD:ImageWidth "$OUT/p1-saved.dng" | grep -qx 320 || fail "p1-saved.dng: $(exiftool -s -SubIFD:ImageWidth "$OUT/p1-saved.dng")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
