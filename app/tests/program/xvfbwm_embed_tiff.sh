#!/bin/sh
# Under an X server with a window manager: Photo > Embed Metadata writes the catalogue's title and
# keywords into a two-page TIFF (exiftool reads them back), both pages kept and every byte of the
# old file kept but its first directory's offset. Screens in <build>/screenshots/embed_tiff/
# (01_embed_question.png and 02_embedded.png to review).
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/embed_tiff
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
command -v tiffinfo >/dev/null || fail "no tiffinfo (package libtiff-tools)"
/usr/bin/convert -size 320x240 xc:'rgb(200,120,40)' xc:'rgb(40,90,200)' -compress none "$P0/scan.tif" ||
  fail "convert scan.tif"
cp "$P0/scan.tif" "$T/scan-before.tif" || fail "cp scan.tif"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --metadata '{"title":"Harbour at dawn","keywords":["Beach","Sun"]}' "$P0/scan.tif" >/dev/null ||
  fail "qvcatalog set --metadata"
# The keywords the catalogue links the photo with (the ones its file gets).
for keyword in Beach Sun; do
  "$QC" keyword add --keyword "$keyword" "$P0/scan.tif" >/dev/null || fail "qvcatalog keyword add $keyword"
done


start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
# The one photo, selected (the first cell may be selected already: a click then traces nothing new).
grid_cell scan.tif
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on scan.tif"
wait_trace "browse: selection 1 of 1" 60

open_menu Photo
embed_metadata_answered 1
shot 02_embedded >/dev/null

read=$(exiftool -j -XMP:Title -XMP:Subject "$P0/scan.tif")
echo "$read" | grep -q '"Title": "Harbour at dawn"' || fail "the title in the file: $read"
echo "$read" | tr -d ' \n' | grep -q '"Subject":\["Beach","Sun"\]' || fail "the keywords in the file: $read"
pages=$(tiffinfo "$P0/scan.tif" 2>/dev/null | grep -c "TIFF Directory at")
[ "$pages" = 2 ] || fail "the TIFF has $pages pages after the embed"
/usr/bin/python3 - "$T/scan-before.tif" "$P0/scan.tif" <<'PY' || fail "the TIFF's old bytes changed"
import sys
old = open(sys.argv[1], "rb").read()
new = open(sys.argv[2], "rb").read()
sys.exit(0 if new[:4] == old[:4] and new[8:len(old)] == old[8:] else 1)
PY
stop TERM
echo "ok"
