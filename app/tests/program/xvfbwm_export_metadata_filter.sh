#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photo whose file carries
# keywords, a city, a headline and a position in its EXIF, IPTC block and XMP packet; an export
# preset stored without "quality" whose metadata filter leaves the keywords, the place, the content
# and the position out. File > Export with Preset writes a JPEG at quality 90 (not 0) that carries
# none of those texts and still the creator and the rights. Screens in
# <build>/screenshots/export_metadata_filter/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos export_metadata_filter 1 640x480
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
exiftool -q -overwrite_original -GPSLatitude=48.85 -GPSLatitudeRef=N -GPSLongitude=2.35 -GPSLongitudeRef=E \
  "-XMP-exif:GPSLatitude=48.85 N" "-XMP-exif:GPSLongitude=2.35 E" -XMP-dc:Subject=beach -IPTC:Keywords=beach \
  -XMP-photoshop:City=Paris -IPTC:City=Paris "-XMP-photoshop:Headline=Low tide" "-IPTC:Headline=Low tide" \
  "-Artist=Ann Example" "-XMP-dc:Creator=Ann Example" "-Copyright=C Ann" "-XMP-dc:Rights=C Ann" "$P0/p1.jpg" ||
  fail "exiftool could not tag the photo"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/private.json" <<JSON
{"name": "Private", "fileType": 2, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "metadata": {"enabled": true, "filter": {"keywords": false, "descriptions": true, "ratingsLabels": true,
   "EXIF_UserComments": true, "EXIF_GPS": false, "IPTC_Contact": true, "IPTC_Content": false,
   "IPTC_Image": false, "IPTC_Status": true, "IPTC_Copyright": true, "cameraInfo": true}}}
JSON
"$QE" preset add --json "$T/private.json" | grep -q '"name":"Private"' || fail "qvexport preset add"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title File " 60

PRESET="Private" SHOT=private
export_with_preset "$PRESET" 1 "export_metadata_filter/menu_$SHOT"
wait_trace_after "$MARK" "export: done 1 written 0 failed" 180
sleep 1
screenshot export_metadata_filter/done >/dev/null
[ -f "$OUT/p1.jpg" ] || fail "no p1.jpg in the folder: $(ls "$OUT")"
quality=$(identify -format '%Q' "$OUT/p1.jpg")
[ "$quality" = 90 ] || fail "p1.jpg was written at quality $quality, not 90"
read=$(exiftool -a -G1 -s -GPS:all -XMP:all -IPTC:all -EXIF:all "$OUT/p1.jpg")
for gone in beach Paris "Low tide" GPSLatitude GPSLongitude; do
  echo "$read" | grep -q "$gone" && fail "the export still says \"$gone\": $read"
done
for kept in "Ann Example" "C Ann"; do
  echo "$read" | grep -q "$kept" || fail "the export lost \"$kept\": $read"
done
/usr/bin/convert "$OUT/p1.jpg" "$SCREENSHOTS/export_metadata_filter/exported.png" 2>/dev/null

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
