#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: a folder of twelve
# photos whose EXIF exiftool wrote (capture date, camera, lens, ISO, author), shown in the grid and
# then made a Cataloged Folder from its cell's menu, has every photo's fields in the catalogue, as
# the catalogue tool reads them, without the files being touched; a photo copied in while the
# program runs (the folder watcher's road) is read too. The screen with a photo selected is kept
# as <build>/screenshots/catalogue_reads_files/catalogued.png, the Metadata pane showing its ISO.
. "$(dirname "$0")/lib.sh"
browse_fresh
catalogue_tool
SHOTS=$SCREENSHOTS/catalogue_reads_files
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
TRIP="$P0/Trip"
mkdir -p "$TRIP" || fail "cannot make Trip"
coloured_photos "$TRIP" 12 320x200
# stamp N: the fields of photo N, taken on day N of May 2021 at ISO 100 N.
stamp() {
  sd_day=$(printf %02d "$1")
  exiftool -q -overwrite_original -DateTimeOriginal="2021:05:$sd_day 10:00:00" -Make=Zelkon -Model="Z $sd_day" \
    -LensModel="Prime 35" -ISO=$((100 * $1)) -Artist="Ada Lens" "$TRIP/p$1.jpg" || fail "exiftool p$1.jpg"
}
i=1
while [ "$i" -le 12 ]; do
  stamp "$i"
  i=$((i + 1))
done
# The files as they are before the program sees them: it only reads them.
(cd "$TRIP" && md5sum p*.jpg) >"$T/sums"

# catalogued_all FOLDER N: waits until the catalogue tool lists N photos of FOLDER, each with a
# capture date, a size, a camera, a lens and an ISO; the listing in $T/list.
catalogued_all() {
  ca_deadline=$(($(now_ms) + 90000))
  while :; do
    "$QC" list "$1" >"$T/list" 2>/dev/null || : >"$T/list"
    ca_read=$(grep -c '"capture":"2021-05-[0-9]*T10:00:00".*"iso":[1-9]' "$T/list")
    ca_sized=$(grep -c '"width":320' "$T/list")
    [ "$ca_read" -ge "$2" ] && [ "$ca_sized" -ge "$2" ] && break
    [ "$(now_ms)" -lt "$ca_deadline" ] || fail "$ca_read of $2 photos of $1 read in the catalogue: $(cat "$T/list")"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.5
  done
}

"$QS" set BrowseSortType 4 --as int BrowseMetaDataPaneExpanded true --as bool BrowseExifPaneVisible true --as bool \
  >/dev/null || fail "qvsettings: sorted by name, the metadata pane open on EXIF"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
# Trip's cell: its menu's "Make Cataloged Folder", confirmed.
cell_menu_choose Trip 20
wait_trace "dialog: shown BRCatalogedFolderConfirmDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Make Cataloged Folder' >/dev/null || fail "no confirmation dialog"
sleep 0.3
xdotool key Return
wait_trace "browse: location 1 $TRIP" 30
wait_trace "/Trip/p12.jpg" 60
catalogued_all "$TRIP" 12
# Each photo's own fields, as exiftool reads them from its file.
i=1
while [ "$i" -le 12 ]; do
  d=$(printf %02d "$i")
  exif=$(exiftool -s3 -ISO -Model -LensModel "$TRIP/p$i.jpg" | tr '\n' '|')
  [ "$exif" = "$((100 * i))|Z $d|Prime 35|" ] || fail "exiftool reads p$i.jpg as $exif"
  grep -F "/Trip/p$i.jpg\"" "$T/list" | grep -F "\"capture\":\"2021-05-${d}T10:00:00\"" |
    grep -F "\"camera\":\"Zelkon Z $d\"" | grep -F '"lens":"Prime 35"' | grep -qF "\"iso\":$((100 * i))," ||
    fail "p$i.jpg in the catalogue: $(grep -F "/Trip/p$i.jpg\"" "$T/list")"
  i=$((i + 1))
done
"$QC" get --metadata "$TRIP/p3.jpg" >"$T/record" || fail "qvcatalog get --metadata"
grep -q 'Ada Lens' "$T/record" || fail "no author in p3.jpg's record: $(cat "$T/record")"
(cd "$TRIP" && md5sum -c --quiet "$T/sums") || fail "the catalogue changed the files"

# A photo copied in while the program runs is read as it arrives.
cp "$TRIP/p5.jpg" "$T/p13.jpg" && exiftool -q -overwrite_original -DateTimeOriginal="2021:05:13 10:00:00" \
  -ISO=1300 "$T/p13.jpg" && mv "$T/p13.jpg" "$TRIP/p13.jpg" || fail "cannot make p13.jpg"
catalogued_all "$TRIP" 13
grep -F '/Trip/p13.jpg"' "$T/list" | grep -qF '"iso":1300,' || fail "p13.jpg: $(grep -F '/Trip/p13.jpg"' "$T/list")"
# The open folder's grid lists it.
wait_trace "/Trip/p13.jpg" 60

# The screen with p3 selected: its metadata in the right column.
grid_cell Trip/p3.jpg
n=$(count_lines "metadata: shown ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p3.jpg"
wait_more "$n" "metadata: shown " 60
iso=$(grep -F -- "metadata: field mISOEdit " "$T/trace" | tail -n 1 | awk '{ print $NF }')
[ "$iso" = 300 ] || fail "the Metadata pane shows ISO $iso for p3.jpg"
sleep 0.5
screenshot catalogue_reads_files/catalogued >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
