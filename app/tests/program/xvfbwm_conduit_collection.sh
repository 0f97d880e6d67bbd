#!/bin/sh
# Under an X server with a window manager, from a fresh home: a host catalogue's plug-in sends a
# collection of two photos, one of them as a virtual copy ("send_collection" through qvtool's
# request, as the plug-in sends it); the Albums pane lists the new album "Trip" with 2 photos, and
# a click on it shows the first photo and the copy's version (p2v1.jpg) in the grid. The copy's
# metadata sent with "send_meta" (rating 4) goes to the version: its cell is drawn anew, and no
# sidecar is written beside the host's photo. The same collection sent again becomes "Trip_1".
# The screens are kept as <build>/screenshots/conduit_collection/{opened,copy_rated}.png.
. "$(dirname "$0")/lib.sh"
QVTOOL=${QVTOOL:-$(dirname "$VINTREL")/../tools/qvtool/qvtool}
[ -x "$QVTOOL" ] || fail "no qvtool at $QVTOOL"
catalogued_photos conduit_collection 3 96x64
"$QS" set BrowseAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseAlbumsPaneExpanded"
cat >"$T/collection.plist" <<PLIST || fail "no body"
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>photos</key><array>
<dict><key>path</key><string>$P0/p1.jpg</string></dict>
<dict><key>path</key><string>$P0/p2.jpg</string><key>lrId</key><string>7</string></dict>
</array></dict></plist>
PLIST
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"

# wait_album NAME COUNT: waits until the Albums pane traces a top row NAME holding COUNT photos.
wait_album() {
  wa_deadline=$(($(now_ms) + 60000))
  until grep -aqE " albums: row 0 $2 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ $1\$" "$T/trace"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before the album $1"
    [ "$(now_ms)" -lt "$wa_deadline" ] || fail "no album $1 of $2 photos in the Albums pane in time"
    sleep 0.05
  done
}
send_collection() {
  "$QVTOOL" request "Zelk Lumora" layers cmd=send_collection collectionName=Trip collectionParent=0 host=lightroom \
    --body "$T/collection.plist" >"$T/request.out" 2>&1 || fail "send_collection: $(cat "$T/request.out")"
}
send_collection
wait_album Trip 2

# A click on Trip shows the photo and the version made for the virtual copy.
traced_row " albums:" "[0-9]*" Trip
trace_mark
xdotool mousemove "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Trip"
wait_trace_after "$MARK" "browse: grid filled 2" 60
cells_since_mark 2
printf '%s\n' p1.jpg p2.jpg | diff - "$T/cells" >/dev/null || fail "the album's cells: $(cat "$T/cells")"
sleep 1
screenshot conduit_collection/opened >/dev/null

# The virtual copy's metadata reaches its version, not the host's photo.
cat >"$T/meta.plist" <<'PLIST' || fail "no meta body"
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>crs</key><dict><key>lrId</key><string>7</string><key>Exposure2012</key><real>0.5</real></dict>
<key>xmp</key><dict><key>rating</key><string>4</string><key>title</key><string>Harbour</string></dict>
</dict></plist>
PLIST
trace_mark
"$QVTOOL" request "Zelk Lumora" layers cmd=send_meta "path=$P0/p2.jpg" --body "$T/meta.plist" >"$T/request.out" 2>&1 ||
  fail "send_meta: $(cat "$T/request.out")"
# The album lists the photo, then the version; the version's record holds the host's rating.
"$QC" album list Trip >"$T/trip" 2>&1 || fail "qvcatalog album list Trip: $(cat "$T/trip")"
version=$(sed -n 3p "$T/trip")
[ -n "$version" ] || fail "no second member of Trip: $(cat "$T/trip")"
i=0
until "$QC" get "1:$version" 2>/dev/null | grep -q '"rating":4'; do
  i=$((i + 1))
  [ "$i" -lt 300 ] || fail "the version did not take the copy's rating: $("$QC" get "1:$version" 2>&1)"
  sleep 0.1
done
"$QC" get "$P0/p2.jpg" | grep -q '"rating":0' || fail "the host's photo took the copy's rating: $("$QC" get "$P0/p2.jpg")"
[ -z "$(find "$P0" -name '*.zelkx')" ] || fail "a sidecar was written beside the host's photo: $(find "$P0" -name '*.zelkx')"
sleep 1
screenshot conduit_collection/copy_rated >/dev/null

# The name is taken now: the same collection becomes Trip_1.
send_collection
wait_album Trip_1 2
stop
echo "PASS"
