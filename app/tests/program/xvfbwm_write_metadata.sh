#!/bin/sh
# Under an X server with a window manager: metadata to and from files, and places. Three photos
# catalogued with a title and keywords of the catalogue's own; Photo > Embed Metadata and its
# question write them into the JPEGs (exiftool reads them back; the image data keeps its bytes);
# Photo > Set Location From GPS Coordinates (its question answered) names Paris and Sydney's
# country, a city already typed kept; the map mode shows p1's marker, a drag of it moves p1's
# position and Ctrl+Z puts it back; a file changed outside is read again by Photo > Read Metadata
# From Photo. Screens in
# <build>/screenshots/write_metadata/ (03_map.png and 04_marker_dragged.png to review).
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/write_metadata
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
# The places and the map come from packages read at run time (scripts/packages.txt installs both).
/sbin/ldconfig -p | grep -q 'libgeonames\.so\.0 ' || fail "no libgeonames0 (scripts/packages.txt installs it)"
[ -f /usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg ] ||
  fail "no marble-qt-data (scripts/packages.txt installs it)"
coloured_photos "$P0" 3 320x240
exiftool -q -overwrite_original -GPSLatitude=48.8566 -GPSLatitudeRef=N -GPSLongitude=2.3522 -GPSLongitudeRef=E \
  "$P0/p1.jpg" || fail "exiftool p1"
exiftool -q -overwrite_original -GPSLatitude=33.8688 -GPSLatitudeRef=S -GPSLongitude=151.2093 -GPSLongitudeRef=E \
  "$P0/p2.jpg" || fail "exiftool p2"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --metadata '{"title":"Harbour at dawn","keywords":["Beach","Sun"],"hierarchicalKeywords":["Places|Coast"]}' \
  "$P0/p1.jpg" "$P0/p2.jpg" "$P0/p3.jpg" >/dev/null || fail "qvcatalog set --metadata"
# The keywords the catalogue links the photos with (the ones their files get).
for keyword in Beach Sun "Places|Coast"; do
  "$QC" keyword add --keyword "$keyword" "$P0/p1.jpg" "$P0/p2.jpg" "$P0/p3.jpg" >/dev/null ||
    fail "qvcatalog keyword add $keyword"
done
# p2's city as the user typed it.
"$QC" set --metadata '{"city":"Harbourside"}' "$P0/p2.jpg" >/dev/null || fail "qvcatalog set --metadata city"
"$QS" set BrowseSortType 4 --as int BrowseMetaDataPaneExpanded true --as bool >/dev/null || fail "qvsettings"

# image_data FILE: the digest of a JPEG's entropy-coded data (from its first start of scan).
image_data() {
  /usr/bin/python3 -c 'import hashlib,sys; b=open(sys.argv[1],"rb").read(); print(hashlib.sha256(b[b.index(b"\xff\xda"):]).hexdigest())' "$1"
}
# record FILE KEY: the catalogue's text of KEY in FILE's metadata record.
record() { "$QC" get --metadata "$P0/$1" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin).get(sys.argv[1], ""))' "$2"; }
for p in p1 p2 p3; do eval "before_$p=\$(image_data \"\$P0/$p.jpg\")"; done

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
# A click on p2 (p1, the first cell, may be selected already), then every photo.
grid_cell p2.jpg
n=$(count_lines "browse: selection ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p2"
wait_more "$n" "browse: selection " 60
n=$(count_lines "browse: selection 3 of 3")
xdotool key ctrl+a || fail "xdotool ctrl+a"
wait_more "$n" "browse: selection 3 of 3" 60

# Embed Metadata: one question, then every file written.
open_menu Photo
shot 00_photo_menu >/dev/null
embed_metadata_answered 3
for p in p1 p2 p3; do
  read=$(exiftool -j -XMP:Title -XMP:Subject -XMP:HierarchicalSubject "$P0/$p.jpg")
  echo "$read" | grep -q '"Title": "Harbour at dawn"' || fail "$p's title in the file: $read"
  echo "$read" | tr -d ' \n' | grep -q '"Subject":\["Places","Coast","Beach","Sun"\]' || fail "$p's keywords in the file: $read"
  echo "$read" | grep -q 'Places|Coast' || fail "$p's hierarchical keywords in the file: $read"
  eval "was=\$before_$p"
  [ "$(image_data "$P0/$p.jpg")" = "$was" ] || fail "$p's image data changed"
done


# Set Location From GPS Coordinates, after the question for several photos, as a background job:
# p1 Paris, p2 keeps its city and gets Australia, p3 has no position.
open_menu Photo
browse_menu_entry Photo "Set Location From GPS Coordinates"
question=$(wait_window 60 --onlyvisible --pid "$P" --name 'Edit Metadata') || fail "no multi-photo question"
xdotool windowactivate --sync "$question" key Return 2>/dev/null || fail "answering the question"
wait_trace "location: filled 2 of 3" 60
[ "$(record p1.jpg city)" = Paris ] || fail "p1's city: $(record p1.jpg city)"
[ "$(record p1.jpg country)" = France ] || fail "p1's country: $(record p1.jpg country)"
[ "$(record p1.jpg isoCountryCode)" = FR ] || fail "p1's ISO code: $(record p1.jpg isoCountryCode)"
[ "$(record p2.jpg city)" = Harbourside ] || fail "p2's typed city became $(record p2.jpg city)"
[ "$(record p2.jpg country)" = Australia ] || fail "p2's country: $(record p2.jpg country)"
[ -z "$(record p3.jpg city)" ] || fail "p3 has no position but the city $(record p3.jpg city)"
shot 02_location_filled >/dev/null

# Read Metadata From Photo: p3's file given a new title outside the program.
exiftool -q -overwrite_original -XMP:Title="Changed outside" "$P0/p3.jpg" || fail "exiftool p3"
grid_cell p3.jpg
n=$(count_lines "browse: selection ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p3"
wait_more "$n" "browse: selection " 60
open_menu Photo
browse_menu_entry Photo "Read Metadata From Photo"
question=$(wait_window 60 --onlyvisible --pid "$P" --name 'Read Metadata from Photo') || fail "no read question"
n=$(count_lines "browse: metadata read from ")
xdotool windowactivate --sync "$question" key Return 2>/dev/null || fail "answering the question"
wait_more "$n" "browse: metadata read from " 60
last_line "browse: metadata read from " | grep -q "read from 1 photos result 0" ||
  fail "the read: $(last_line 'browse: metadata read from ')"
[ "$(record p3.jpg title)" = "Changed outside" ] || fail "p3's title after the read: $(record p3.jpg title)"

# The keyword scan of p1 (the pane's Scan button): its place and its colour as AI keywords.
grid_cell p1.jpg
n=$(count_lines "browse: selection 1 of 3")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
wait_more "$n" "browse: selection 1 of 3" 60
n=$(count_lines "metadata: scan done ")
click_traced "metadata: scan button"
wait_more "$n" "metadata: scan done " 60
last_line "metadata: scan done " | grep -q "scan done 1 of 1" || fail "the scan: $(last_line 'metadata: scan done ')"
"$QC" get --metadata "$P0/p1.jpg" | grep -q '"aiKeywords":{.*"value":"Paris"' || fail "p1's scan: $("$QC" get --metadata "$P0/p1.jpg")"
shot 06_scanned >/dev/null

# The map: p1 alone selected, M opens the map mode at its position.
n=$(count_lines "map: marker ")
xdotool key m || fail "xdotool m"
wait_more "$n" "map: marker " 60
last_line "map: shown " | grep -q "map: shown 48.85" || fail "the map shows $(last_line 'map: shown ')"
set -- $(last_line "map: marker " | sed 's/.*map: marker //')
MX=$1
MY=$2
shot 03_map >/dev/null
# The marker dragged 60 px right and 40 down: p1's position moves east and south.
n=$(count_lines "metadata: edit done ")
moved=$(count_lines "map: marker ")
xdotool mousemove --sync "$MX" "$MY" mousedown 1 || fail "xdotool press on the marker"
xdotool mousemove --sync $((MX + 30)) $((MY + 20)) mousemove --sync $((MX + 60)) $((MY + 40)) mouseup 1 ||
  fail "xdotool drag of the marker"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 4 1 items" || fail "the drag: $(last_line 'metadata: edit done ')"
lat=$(record p1.jpg gpsLatitude)
lon=$(record p1.jpg gpsLongitude)
awk -v a="$lat" -v o="$lon" 'BEGIN { exit !(a < 48.5 && o > 2.6) }' || fail "p1 after the drag: $lat $lon"
wait_more "$moved" "map: marker " 60
shot 04_marker_dragged >/dev/null
# Ctrl+Z: one step puts the position back, and the marker with it.
n=$(count_lines "metadata: edit undone ")
back=$(count_lines "map: shown 48.85")
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
lat=$(record p1.jpg gpsLatitude)
awk -v a="$lat" 'BEGIN { exit !(a > 48.85 && a < 48.86) }' || fail "p1's latitude after Ctrl+Z: $lat"
wait_more "$back" "map: shown 48.85" 60
shot 05_undone >/dev/null

stop TERM
echo "ok"
