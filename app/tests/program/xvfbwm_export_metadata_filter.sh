#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photo whose file carries
# keywords, a city, a headline and a position in its EXIF, IPTC block and XMP packet; an export
# preset stored without "quality" whose metadata filter leaves the keywords, the place, the content
# and the position out, and another program's XMP behind ("removeUnmanagedXMP"). File > Export
# with Preset writes a JPEG at quality 90 (not 0) that carries none of those texts and still the
# creator and the rights. A second preset names a metadata
# template (stored as a metadata preset): its creator, rights and city land in the file over the
# photo's own, the photo's other texts stay. A third names a template that is gone: no file, the
# export log says error 1016, the report says 1 error. Screens in <build>/screenshots/export_metadata_filter/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos export_metadata_filter 1 640x480
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
exiftool -q -overwrite_original -GPSLatitude=48.85 -GPSLatitudeRef=N -GPSLongitude=2.35 -GPSLongitudeRef=E \
  "-XMP-exif:GPSLatitude=48.85 N" "-XMP-exif:GPSLongitude=2.35 E" -XMP-dc:Subject=beach -IPTC:Keywords=beach \
  -XMP-photoshop:City=Paris -IPTC:City=Paris "-XMP-photoshop:Headline=Low tide" "-IPTC:Headline=Low tide" \
  "-Artist=Ann Example" "-XMP-dc:Creator=Ann Example" "-Copyright=C Ann" "-XMP-dc:Rights=C Ann" -XMP-xmp:Nickname=Shell "$P0/p1.jpg" ||
  fail "exiftool could not tag the photo"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/private.json" <<JSON
{"name": "Private", "fileType": 2, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "metadata": {"enabled": true, "removeUnmanagedXMP": true, "filter": {"keywords": false, "descriptions": true, "ratingsLabels": true,
   "EXIF_UserComments": true, "EXIF_GPS": false, "IPTC_Contact": true, "IPTC_Content": false,
   "IPTC_Image": false, "IPTC_Status": true, "IPTC_Copyright": true, "cameraInfo": true}}}
JSON
"$QE" preset add --json "$T/private.json" | grep -q '"name":"Private"' || fail "qvexport preset add"

cat >"$T/template.json" <<JSON
{"artists": ["Tess Template"], "copyright": "C Tess", "city": "Lyon"}
JSON
made=$("$QE" metadata-template add Agency --json "$T/template.json" 2>&1)
GUID=$(echo "$made" | sed -n 's/.*"guid":"\([^"]*\)".*/\1/p')
[ -n "$GUID" ] || fail "qvexport metadata-template add: $made"
mkdir -p "$T/agency" "$T/gone" || fail "cannot make the output folders"
for which in Agency:"$GUID":agency Gone:6B0C4D2E-0000-4000-8000-000000000000:gone; do
  name=${which%%:*} rest=${which#*:}
  cat >"$T/$name.json" <<JSON
{"name": "$name", "fileType": 2, "dest": 1, "embedMetadata": true, "quality": 90,
 "destFolder": {"version": 1, "path": "$T/${rest#*:}", "folder": true},
 "metadata": {"enabled": true, "presetGuid": "${rest%%:*}", "filter": {"keywords": true, "descriptions": true,
   "ratingsLabels": true, "EXIF_UserComments": true, "EXIF_GPS": true, "IPTC_Contact": true, "IPTC_Content": true,
   "IPTC_Image": true, "IPTC_Status": true, "IPTC_Copyright": true, "cameraInfo": true}}}
JSON
  "$QE" preset add --json "$T/$name.json" | grep -q "\"name\":\"$name\"" || fail "qvexport preset add $name"
done

menus_start

PRESET="Private" SHOT=private
export_with_preset "$PRESET" 1 "export_metadata_filter/menu_$SHOT"
wait_trace_after "$MARK" "export: done 1 written 0 failed" 180
sleep 1
screenshot export_metadata_filter/done >/dev/null
[ -f "$OUT/p1.jpg" ] || fail "no p1.jpg in the folder: $(ls "$OUT")"
quality=$(identify -format '%Q' "$OUT/p1.jpg")
[ "$quality" = 90 ] || fail "p1.jpg was written at quality $quality, not 90"
read=$(exiftool -a -G1 -s -GPS:all -XMP:all -IPTC:all -EXIF:all "$OUT/p1.jpg")
for gone in beach Paris "Low tide" GPSLatitude GPSLongitude Shell; do
  echo "$read" | grep -q "$gone" && fail "the export still says \"$gone\": $read"
done
for kept in "Ann Example" "C Ann"; do
  echo "$read" | grep -q "$kept" || fail "the export lost \"$kept\": $read"
done
/usr/bin/convert "$OUT/p1.jpg" "$SCREENSHOTS/export_metadata_filter/exported.png" 2>/dev/null

# The template's fields over the photo's own; the photo's other texts stay.
export_with_preset Agency 1 export_metadata_filter/menu_agency
wait_trace_after "$MARK" "export: done 1 written 0 failed" 180
sleep 1
screenshot export_metadata_filter/done_agency >/dev/null
[ -f "$T/agency/p1.jpg" ] || fail "no p1.jpg from the template's preset: $(ls "$T/agency")"
read=$(exiftool -a -G1 -s -XMP:all -IPTC:all -EXIF:all "$T/agency/p1.jpg")
for kept in "Tess Template" "C Tess" Lyon beach "Low tide" Shell; do
  echo "$read" | grep -q "$kept" || fail "the template's export lacks \"$kept\": $read"
done
for gone in "Ann Example" "C Ann" Paris; do
  echo "$read" | grep -q "$gone" && fail "the template's export still says \"$gone\": $read"
done

# A template that is gone: the photo fails with 1016, nothing is written, and the background run
# says so when it ends (the report's Close is its default button).
export_with_preset Gone 1 export_metadata_filter/menu_gone
wait_trace_after "$MARK" "export: done 0 written 1 failed" 180
export_report_closed export_metadata_filter/report_gone
screenshot export_metadata_filter/done_gone >/dev/null
[ -z "$(ls "$T/gone" | grep -v ExportLog.txt)" ] || fail "a file was written without its template: $(ls "$T/gone")"
grep -q "Error 1016 exporting" "$T/gone/ExportLog.txt" || fail "the export log does not say 1016: $(cat "$T/gone/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
