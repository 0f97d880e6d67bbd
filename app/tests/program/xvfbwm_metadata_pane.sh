#!/bin/sh
# Under an X server with a window manager: the Metadata pane. Three catalogued photos, the first
# written 1/250 s at f/5.6 and ISO 400 by its camera, in a catalogue of the version before, whose
# record of it lacks the colour space, the lens maker and the camera's serial and settings (the
# start upgrades it and the folder's cataloguing reads those from the file); a click on it shows
# them in the pane's EXIF section ("metadata: field NAME X Y W H TEXT" lines); a title typed into
# the IPTC section's Title and Return stores it (qvcatalog get), Ctrl+Z takes it away again; a
# keyword dragged from the Keywords pane onto the pane's Keywords field is given to the photo; a
# metadata preset saved from a photo with a keyword stamps it on the others as their own. The
# screens are kept in <build>/screenshots/metadata_pane/ (metadata_pane.png the one to review).
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/metadata_pane
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
coloured_photos "$P0" 3 320x240
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
exiftool -q -overwrite_original -ExposureTime=1/250 -FNumber=5.6 -ISO=400 -Model="Test Camera" \
  -EXIF:SerialNumber=4711-B -EXIF:ExposureProgram#=3 -EXIF:MeteringMode#=5 -EXIF:Flash#=16 -EXIF:WhiteBalance#=1 \
  -EXIF:LensMake=Zelk "-EXIF:LensModel=50mm F1.8" "$P0/p1.jpg" ||
  fail "exiftool p1"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" album create "Trips 10" "$P0/p1.jpg" >/dev/null || fail "qvcatalog album create"
"$QC" album create "Trips 9" "$P0/p1.jpg" "$P0/p2.jpg" >/dev/null || fail "qvcatalog album create"
# "Travel" known to the catalogue, carried by no photo (the Keywords pane lists it).
"$QC" keyword add --keyword Travel "$P0/p3.jpg" >/dev/null || fail "qvcatalog keyword add Travel"
"$QC" keyword remove --keyword Travel "$P0/p3.jpg" >/dev/null || fail "qvcatalog keyword remove Travel"
# p1 carries "Harbour": the preset saved from it below holds it, and stamps it on the others.
"$QC" keyword add --keyword Harbour "$P0/p1.jpg" >/dev/null || fail "qvcatalog keyword add Harbour"
# The catalogue as the version before kept it: p1's record without the fields that version lacked.
command -v sqlite3 >/dev/null || fail "sqlite3 shell missing (scripts/packages.txt)"
db=$(find "$ZELK_HOME" -path '*/ExploreService/Core/catalog.sqlite' | head -n 1)
[ -n "$db" ] || fail "no catalogue file"
p1_id="(SELECT id FROM item WHERE name = 'p1.jpg')"
sqlite3 "$db" "UPDATE photo SET props = json_remove(props, '\$.colorSpace', '\$.cameraSerial', '\$.exposureProgram',
  '\$.flash', '\$.meteringMode', '\$.whiteBalance', '\$.focusDistance', '\$.lensMake') WHERE item_id = $p1_id;
  UPDATE meta SET value = '13' WHERE key = 'schema_version';" || fail "the shell's UPDATE"
[ "$(sqlite3 "$db" "SELECT json_type(props, '\$.cameraSerial') IS NULL FROM photo WHERE item_id = $p1_id")" = 1 ] ||
  fail "p1's record keeps its serial"
"$QS" set BrowseSortType 4 --as int BrowseMetaDataPaneExpanded true --as bool BrowseExifPaneVisible true --as bool \
  BrowseKeywordsPaneExpanded true --as bool >/dev/null || fail "qvsettings: the metadata pane open on EXIF, keywords open"

# field NAME: the newest traced text of the pane's field NAME (FX FY its middle).
field() {
  f_line=$(grep -F -- "metadata: field $1 " "$T/trace" | tail -n 1)
  [ -n "$f_line" ] || fail "no field $1 traced"
  set -- $(echo "$f_line" | sed 's/.*metadata: field //')
  FX=$(($2 + $4 / 2))
  FY=$(($3 + $5 / 2))
  shift 5
  echo "$*"
}

# field_becomes NAME TEXT: waits a minute for the pane's field NAME to show TEXT.
field_becomes() {
  fb_deadline=$(($(now_ms) + 60000))
  while [ "$(field "$1")" != "$2" ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    [ "$(now_ms)" -lt "$fb_deadline" ] || fail "$1 shows \"$(field "$1")\", never \"$2\""
    sleep 0.1
  done
}

# scroll_down_to NAME Y: the wheel over the labels column until the field NAME is drawn above Y
# (each step draws some field at a new place; NAME's line is new once it is drawn in view).
scroll_down_to() {
  field "$1" >/dev/null
  sd_tries=0
  while [ "$FY" -gt "$2" ]; do
    [ "$sd_tries" -lt 40 ] || fail "the field $1 never came into view (y $FY)"
    n=$(count_lines "metadata: field ")
    xdotool mousemove --sync $((FX - 70)) 880 click 5 || fail "xdotool wheel"
    wait_more "$n" "metadata: field " 60
    field "$1" >/dev/null
    sd_tries=$((sd_tries + 1))
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
[ "$(sqlite3 "$db" "SELECT value FROM meta WHERE key = 'schema_version'")" = 14 ] || fail "the catalogue was not upgraded"
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
# click_cell NAME: a click on NAME's cell, then the pane's next showing.
click_cell() {
  grid_cell "$1"
  n=$(count_lines "metadata: shown ")
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
  wait_more "$n" "metadata: shown " 60
}
click_cell p2.jpg
click_cell p1.jpg
last_line "metadata: shown " | grep -q "shown 1 photos" || fail "after the click: $(last_line 'metadata: shown ')"
shot 01_one_photo >/dev/null
[ "$(field mFileNameEdit)" = p1.jpg ] || fail "the pane shows $(field mFileNameEdit), not p1.jpg"
[ "$(field mExposureEdit)" = "1/250 s @ f/5.6" ] || fail "exposure shown: $(field mExposureEdit)"
[ "$(field mISOEdit)" = 400 ] || fail "ISO shown: $(field mISOEdit)"
# The camera's settings in words, the colour space, the serial and the photo's albums.
# (read from the file by the folder's cataloguing after the upgrade: the pane shows them once it has)
field_becomes mExposureProgramEdit "Aperture Priority AE"
[ "$(sqlite3 "$db" "SELECT flags & 4096 FROM item WHERE id = $p1_id")" = 0 ] || fail "p1 still waits for its fields"
[ "$(field mMeteringModeEdit)" = "Multi Segment" ] || fail "metering shown: $(field mMeteringModeEdit)"
[ "$(field mFlashModeEdit)" = "Off, Did not fire" ] || fail "flash shown: $(field mFlashModeEdit)"
[ "$(field mWhiteBalanceEdit)" = Manual ] || fail "white balance shown: $(field mWhiteBalanceEdit)"
field mColorSpaceEdit | grep -q '^sRGB' || fail "colour space shown: $(field mColorSpaceEdit)"
[ "$(field mCameraSerial)" = 4711-B ] || fail "serial shown: $(field mCameraSerial)"
[ "$(field mLensEdit)" = "Zelk 50mm F1.8" ] || fail "lens shown: $(field mLensEdit)"
[ "$(field mAlbumsLabel)" = "Trips 9, Trips 10" ] || fail "albums shown: $(field mAlbumsLabel)"

# A keyword dragged from the Keywords pane (below, once the sections are switched off) onto the
# pane's Keywords field: p2 carries it after one step and the field lists it; Ctrl+Z (the grid
# focused again) takes it off.
n=$(count_lines "metadata: shown ")
field mNoneButton >/dev/null
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on None"
wait_more "$n" "metadata: shown " 60
# The recognised keywords' area closed for room (opened again after), then the side column
# scrolled to its end (the wheel over the labels' side of the Show row), the
# Keywords pane's rows in view below the field; their places traced again.
field mAIKeywordsDisclosure >/dev/null
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the AI keywords' disclosure"
sleep 0.5
field mNoneButton >/dev/null
xdotool mousemove --sync "$FX" $((FY - 18)) || fail "xdotool move to Show"
for step in 1 2 3 4 5 6 7 8; do
  xdotool click 5 || fail "xdotool wheel"
  sleep 0.1
done
sleep 1
# (p3, then p2: the albums row keeps its height, so the rows stay where they are traced)
rows=$(count_lines "keywords: row ")
click_cell p3.jpg
wait_more "$rows" "keywords: row " 60
rows=$(count_lines "keywords: row ")
click_cell p2.jpg
wait_more "$rows" "keywords: row " 60
sleep 0.5
row=$(grep -F -- "keywords: row " "$T/trace" | grep -- " Travel\$" | tail -n 1)
[ -n "$row" ] || fail "no row of Travel traced"
set -- $row
row_x=$(($7 + $9 + 30))
row_y=$(($8 + ${10} / 2))
field mKeywordsText >/dev/null
[ "$row_y" -gt "$FY" ] || fail "the Travel row (y $row_y) is not below the keywords field (y $FY)"
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$row_x" "$row_y" mousedown 1 || fail "xdotool press on Travel"
sleep 0.2
xdotool mousemove --sync "$row_x" $((row_y - 4)) mousemove --sync "$row_x" $((row_y - 12)) || fail "xdotool drag"
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync $((row_x + (FX - row_x) * step / 10)) $((row_y + (FY - row_y) * step / 10)) ||
    fail "xdotool drag"
  sleep 0.05
done
shot 02_keyword_dragged >/dev/null
xdotool mouseup 1 || fail "xdotool release over the keywords field"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 0 1 items" || fail "the drop: $(last_line 'metadata: edit done ')"
"$QC" keywords | grep -F '"Travel"' | grep -q '"count":1' || fail "Travel is not on one photo: $("$QC" keywords)"
field_becomes mKeywordsText Travel
shot 03_keyword_dropped >/dev/null
grid_cell p2.jpg
n=$(count_lines "metadata: edit undone ")
xdotool mousemove --sync "$X" "$Y" click 1 key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
"$QC" keywords | grep -F '"Travel"' | grep -q '"count":0' || fail "Travel still on a photo: $("$QC" keywords)"
field_becomes mKeywordsText ""

# The same with a recognised keyword: the area opened again, Scan finds p2's tone and colour, and
# its first token dragged onto the Keywords field is given to p2 (the field lists it); Ctrl+Z.
field mAIKeywordsDisclosure >/dev/null
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the AI keywords' disclosure"
sleep 0.5
n=$(count_lines "metadata: scan done ")
click_traced "metadata: scan button"
wait_more "$n" "metadata: scan done " 60
sleep 1
set -- $(last_line "metadata: scan button" | sed 's/.*metadata: scan button //')
token_y=$(($2 + $4 + 6 + 12))
field mKeywordsText >/dev/null
set -- $(grep -F -- "metadata: field mKeywordsText " "$T/trace" | tail -n 1 | sed 's/.*metadata: field mKeywordsText //')
token_x=$(($1 + 36))
[ "$token_y" -gt "$FY" ] || fail "the first token (y $token_y) is not below the keywords field (y $FY)"
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$token_x" "$token_y" mousedown 1 || fail "xdotool press on the first token"
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync "$token_x" $((token_y + (FY - token_y) * step / 10)) || fail "xdotool drag"
  sleep 0.05
done
shot 03_token_dragged >/dev/null
xdotool mouseup 1 || fail "xdotool release over the keywords field"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 0 1 items" || fail "the token's drop: $(last_line 'metadata: edit done ')"
tk_deadline=$(($(now_ms) + 60000))
while [ -z "$(field mKeywordsText)" ]; do
  [ "$(now_ms)" -lt "$tk_deadline" ] || fail "the keywords field never listed the dropped token"
  sleep 0.1
done
token=$(field mKeywordsText)
"$QC" keywords | grep -F "\"$token\"" | grep -q '"count":1' || fail "$token is not on one photo: $("$QC" keywords)"
shot 03_token_dropped >/dev/null
grid_cell p2.jpg
n=$(count_lines "metadata: edit undone ")
xdotool mousemove --sync "$X" "$Y" click 1 key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
field_becomes mKeywordsText ""
# The EXIF section back for what follows.
n=$(count_lines "metadata: shown ")
field mExifButton >/dev/null
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on EXIF"
wait_more "$n" "metadata: shown " 60
click_cell p1.jpg
# The camera's rows scrolled into view for the screen.
scroll_down_to mFocusDistanceEdit 1000
shot 01_camera_rows >/dev/null
# The IPTC section, scrolled (the wheel over the labels column) until its Title field is in view.
n=$(count_lines "metadata: shown ")
field mIptcButton >/dev/null
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on IPTC"
wait_more "$n" "metadata: shown " 60
field mTitleEdit >/dev/null
shot 02_iptc >/dev/null
scroll_down_to mTitleEdit 900
title() { "$QC" get --metadata "$P0/$1" | sed -n 's/.*"title":"\([^"]*\)".*/\1/p'; }
[ -z "$(title p1.jpg)" ] || fail "p1 has a title before the edit: $(title p1.jpg)"

# One photo: typed, Return, stored; Ctrl+Z (the grid focused again) takes it away.
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on Title"
xdotool type --delay 20 "Harbour at dawn" && xdotool key Return || fail "xdotool type"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 33 1 items" || fail "the edit: $(last_line 'metadata: edit done ')"
[ "$(title p1.jpg)" = "Harbour at dawn" ] || fail "p1's title is \"$(title p1.jpg)\""
shot metadata_pane >/dev/null
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
n=$(count_lines "metadata: edit undone ")
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
[ -z "$(title p1.jpg)" ] || fail "p1 keeps the title \"$(title p1.jpg)\" after Ctrl+Z"
field_becomes mTitleEdit ""

# Every photo: the question first, then one change of all three; Ctrl+Z takes it from all.
n=$(count_lines "metadata: shown ")
xdotool key ctrl+a || fail "xdotool ctrl+a"
wait_more "$n" "metadata: shown " 60
last_line "metadata: shown " | grep -q "shown 3 photos" || fail "after Ctrl+A: $(last_line 'metadata: shown ')"
field mTitleEdit >/dev/null
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on Title"
xdotool type --delay 20 "Fjord" && xdotool key Return || fail "xdotool type"
question=$(wait_window 60 --onlyvisible --pid "$P" --name 'Edit Metadata') || fail "no multi-photo question"
shot 04_question >/dev/null
xdotool windowactivate --sync "$question" key Return 2>/dev/null || fail "answering the question"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 33 3 items" || fail "the edit: $(last_line 'metadata: edit done ')"
for p in p1 p2 p3; do
  [ "$(title $p.jpg)" = Fjord ] || fail "$p's title is \"$(title $p.jpg)\", not Fjord"
done
field_becomes mTitleEdit Fjord
shot 05_all_three >/dev/null
grid_cell p2.jpg
n=$(count_lines "metadata: edit undone ")
xdotool mousemove --sync "$X" "$Y" click 1 key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
last_line "metadata: edit undone " | grep -q "edit undone 33 3 items" || fail "the undo: $(last_line 'metadata: edit undone ')"
for p in p1 p2 p3; do
  [ -z "$(title $p.jpg)" ] || fail "$p keeps the title \"$(title $p.jpg)\" after Ctrl+Z"
done

# A preset: p1's title typed, its metadata saved as "Agency" through the combo's "Save New
# Preset..." entry, then applied to p2 and p3 together in one step, which Ctrl+Z takes back.
click_cell p1.jpg
field mTitleEdit >/dev/null
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on Title"
xdotool type --delay 20 "North Cape" && xdotool key Return || fail "xdotool type"
wait_more "$n" "metadata: edit done " 60
[ "$(title p1.jpg)" = "North Cape" ] || fail "p1's title is \"$(title p1.jpg)\""
# The combo at the column's top: scrolled back into view (the wheel where it turned before).
wheel_x=$((FX - 70))
field mPresetsComboBox >/dev/null
tries=0
while [ "$FY" -lt 420 ]; do
  [ "$tries" -lt 40 ] || fail "the preset combo never came into view (y $FY)"
  n=$(count_lines "metadata: field ")
  xdotool mousemove --sync "$wheel_x" 880 click 4 || fail "xdotool wheel"
  wait_more "$n" "metadata: field " 60
  field mPresetsComboBox >/dev/null
  tries=$((tries + 1))
done
n=$(windows_shown)
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the preset combo"
wait_windows_more "$n"
shot 06_preset_entries >/dev/null
xdotool key Down Return || fail "choosing Save New Preset..."
dialog=$(wait_window 60 --onlyvisible --pid "$P" --name 'Save Metadata Preset') || fail "no Save Metadata Preset dialog"
xdotool windowactivate --sync "$dialog" type --delay 20 Agency 2>/dev/null || fail "typing the preset's name"
shot 07_save_preset >/dev/null
n=$(count_lines "metadata: edit done ")
xdotool key Return || fail "saving the preset"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 41 1 items" || fail "the preset stamp: $(last_line 'metadata: edit done ')"
"$QC" get --metadata "$P0/p1.jpg" | grep -q '"metadataTemplateGUID":"' || fail "p1 is not the preset's"
field_becomes mPresetsComboBox Agency

click_cell p2.jpg
grid_cell p3.jpg
n=$(count_lines "metadata: shown ")
xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl+click on p3"
wait_more "$n" "metadata: shown " 60
last_line "metadata: shown " | grep -q "shown 2 photos" || fail "after the ctrl+click: $(last_line 'metadata: shown ')"
field_becomes mPresetsComboBox None
field mPresetsComboBox >/dev/null
n=$(windows_shown)
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the preset combo"
wait_windows_more "$n"
n=$(count_lines "metadata: edit done ")
xdotool key Down Return || fail "choosing Agency"
# Several photos take the preset as one bulk change (no type of its own: -1).
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done -1 2 items" || fail "the preset stamp: $(last_line 'metadata: edit done ')"
for p in p2 p3; do
  [ "$(title $p.jpg)" = "North Cape" ] || fail "$p's title after the preset is \"$(title $p.jpg)\""
done
# The preset's keyword is the photos' own now (what the Keywords pane counts and files get).
"$QC" keywords >"$T/keywords" || fail "qvcatalog keywords"
grep -F '"Harbour"' "$T/keywords" | grep -q '"count":3' || fail "the preset's Harbour is not on three photos: $(cat "$T/keywords")"
field_becomes mPresetsComboBox Agency
shot 08_preset_applied >/dev/null
# The keys back to the grid (a click on p2 alone), then Ctrl+Z undoes the stamp of both.
grid_cell p2.jpg
n=$(count_lines "metadata: edit undone ")
xdotool mousemove --sync "$X" "$Y" click 1 key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
last_line "metadata: edit undone " | grep -q "edit undone -1 2 items" || fail "the undo: $(last_line 'metadata: edit undone ')"
for p in p2 p3; do
  [ -z "$(title $p.jpg)" ] || fail "$p keeps the title \"$(title $p.jpg)\" after Ctrl+Z"
done
"$QC" keywords >"$T/keywords" || fail "qvcatalog keywords"
grep -F '"Harbour"' "$T/keywords" | grep -q '"count":1' || fail "Harbour stays on p2 or p3 after Ctrl+Z: $(cat "$T/keywords")"

# The combo's last entry, "Delete Preset...", asks which preset in the delete dialog; Agency
# chosen and deleted leaves the combo without it and p1, shown, no longer the preset's.
click_cell p1.jpg
field_becomes mPresetsComboBox Agency
field mPresetsComboBox >/dev/null
n=$(windows_shown)
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the preset combo"
wait_windows_more "$n"
xdotool key End Return || fail "choosing Delete Preset..."
dialog=$(wait_window 60 --onlyvisible --pid "$P" --name 'Delete Preset') || fail "no Delete Preset dialog"
xdotool windowactivate --sync "$dialog" key Down 2>/dev/null || fail "choosing Agency in the delete dialog"
shot 09_delete_preset >/dev/null
n=$(count_lines "metadata: preset deleted ")
xdotool key Return || fail "deleting the preset"
wait_more "$n" "metadata: preset deleted " 60
last_line "metadata: preset deleted " | grep -q "deleted none" && fail "no preset was deleted"
field_becomes mPresetsComboBox None
"$QC" get --metadata "$P0/p1.jpg" | grep -q '"metadataTemplateGUID":"[^"]' && fail "p1 still names the deleted preset"
shot 10_preset_deleted >/dev/null

# A click on the first album link ("Trips 9", the first line of the label) opens that album:
# the grid holds its two photos (p1 is still the one shown).
field mAlbumsLabel >/dev/null
set -- $(grep -F -- "metadata: field mAlbumsLabel " "$T/trace" | tail -n 1 | sed 's/.*metadata: field mAlbumsLabel //')
trace_mark
xdotool mousemove --sync $(($1 + 12)) $(($2 + 7)) click 1 || fail "xdotool click on the album link"
grid_filled_is 2
shot 11_album_opened >/dev/null

# The IPTC section's copyright group, scrolled into view: its status first, then the notice,
# the usage terms and the URL (p2, then p1 again, shown in the album).
click_cell p2.jpg
click_cell p1.jpg
scroll_down_to mCopyrightUrlEdit 1000
field mCopyrightUrlEdit >/dev/null
url_y=$FY
field mCopyrightEdit >/dev/null
[ "$FY" -lt "$url_y" ] || fail "the copyright notice is drawn below its URL"
shot 12_copyright >/dev/null

stop TERM
echo "ok"
