#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photo whose file carries keywords,
# a city and the rights, a preset "Proofs" stored with qvexport that keeps all metadata, the photo
# selected and File > Export... clicked. In the Metadata pane "All Metadata" is unticked (every
# block goes) and "IPTC - Copyright" ticked; Export (not saving the changes) writes a file that
# keeps the rights and none of the keywords or the city. Screens in
# <build>/screenshots/export_metadata_pane/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh export_metadata_pane 1
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
exiftool -q -overwrite_original -XMP-dc:Subject=beach -IPTC:Keywords=beach -XMP-photoshop:City=Paris -IPTC:City=Paris \
  "-Copyright=C Ann" "-XMP-dc:Rights=C Ann" "-IPTC:CopyrightNotice=C Ann" "$P0/p1.jpg" || fail "exiftool could not tag the photo"
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
cat >"$T/proofs.json" <<JSON
{"name": "Proofs", "fileType": 2, "quality": 90, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "metadata": {"enabled": true, "expanded": true, "filter": {"keywords": true, "descriptions": true,
   "ratingsLabels": true, "EXIF_UserComments": true, "EXIF_GPS": true, "IPTC_Contact": true, "IPTC_Content": true,
   "IPTC_Image": true, "IPTC_Status": true, "IPTC_Copyright": true, "cameraInfo": true}}}
JSON
"$QE" preset add --json "$T/proofs.json" | grep -q '"name"' || fail "qvexport preset add"

menus_start
export_dialog_preset 1 Proofs
sleep 1
screenshot export_metadata_pane/opened >/dev/null
wait_trace_after "$MARK" "exportdlg: control metadataall " 30
# ctl NAME: XL Y a point on the left end of the shown control NAME as last traced after MARK.
ctl() {
  ct_deadline=$(($(now_ms) + 30000))
  while :; do
    ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -aF "exportdlg: control $1 " | grep -a " shown\$" | tail -n 1)
    [ -n "$ct_line" ] && break
    [ "$(now_ms)" -lt "$ct_deadline" ] || fail "no shown $1 in the trace"
    sleep 0.05
  done
  set -- ${ct_line#*"control $1 "}
  Y=$(($2 + $4 / 2))
  XL=$(($1 + 8))
}
sleep 0.5
screenshot export_metadata_pane/opened >/dev/null
ctl metadataall
trace_mark
xdotool mousemove --sync "$XL" "$Y" click 1 || fail "xdotool on All Metadata"
wait_trace_after "$MARK" "exportdlg: estimate Proofs " 30
ctl "metadata|IPTC - Copyright"
trace_mark
xdotool mousemove --sync "$XL" "$Y" click 1 || fail "xdotool on IPTC - Copyright"
wait_trace_after "$MARK" "exportdlg: estimate Proofs " 30
sleep 0.5
screenshot export_metadata_pane/copyright_only >/dev/null

export_clicked
[ -f "$OUT/p1.jpg" ] || fail "no p1.jpg: $(ls -A "$OUT" | tr '\n' ' ')"
tags=$(exiftool -s -XMP-dc:Subject -IPTC:Keywords -XMP-photoshop:City -IPTC:City -XMP-dc:Rights -IPTC:CopyrightNotice "$OUT/p1.jpg")
echo "$tags" | grep -q "Rights *: C Ann" || fail "the rights were not kept: $tags"
echo "$tags" | grep -q "CopyrightNotice *: C Ann" || fail "the IPTC copyright was not kept: $tags"
echo "$tags" | grep -q "beach" && fail "the keywords were kept: $tags"
echo "$tags" | grep -q "Paris" && fail "the city was kept: $tags"
sleep 0.5
screenshot export_metadata_pane/exported >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
