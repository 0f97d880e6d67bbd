#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as a user who cannot
# pass file permissions: a folder with a DCIM tree stands for a memory card (ZELK_TEST_VOLUMES);
# the import preset "Trip" is stored with qvimport (rename "{filename}_{seq_nnn}" from 7, a
# copyright and a keyword, rating 4, the yellow label, a destination). File > Import from Device...
# shows the Rename, Add Metadata and Develop Preset panes under Destination; Trip chosen from the
# preset box by its traced row switches renaming and metadata on and the rename example names the
# first photo; the develop preset "Bright" (an edit's settings in the category "Looks", stored with
# qvpresets) is chosen from the Develop Preset pane's popup; "Add Metadata" opened shows the preset's
# copyright, and a position typed into GPS as "48.8584 N, 2.2945 E" is shown in the stored form once
# the field is left; Import brings the three photos in as IMG_0101_007.jpg to IMG_0103_009.jpg, each
# catalogued with the copyright, the keyword, the rating, the label and the position (qvcatalog get --metadata),
# the keyword one of the catalogue's keywords on the three (qvcatalog keywords),
# and with Bright's settings (qvcatalog get --settings), the card left as it was. Screens in
# <build>/screenshots/import_options/.
. "$(dirname "$0")/lib.sh"
menus_fresh import_options 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
CARD="$T/card"
DEST="$T/dest"
mkdir -p "$CARD/DCIM/100TEST" "$DEST" || fail "cannot make the card"
for f in IMG_0101.jpg IMG_0102.jpg IMG_0103.jpg; do cp "$SRC/$f" "$CARD/DCIM/100TEST/" || fail "no fixture $f"; done
ZELK_TEST_VOLUMES="$CARD"
export ZELK_TEST_VOLUMES
catalogue_tool
QI=${QVIMPORT:-$(dirname "$VINTREL")/../tools/qvimport/qvimport}
[ -x "$QI" ] || fail "no import tool at $QI (QVIMPORT names it)"
cat >"$T/trip.json" <<JSON || fail "cannot write the preset"
{"name": "Trip", "params": {
  "destination_path": {"folder": true, "path": "$DEST", "version": 1},
  "rename_rules_2": {"enabled": true, "rename": "{filename}_{seq_nnn}", "sequenceStart": 7},
  "metadata": {"copyright": "(c) 2026 Ana Lima", "hierarchicalKeywords": ["Paris"], "keywords": ["Paris"],
               "rating": 4, "label": "Yellow"},
  "metadata_settings_enabled_key": true}}
JSON
unprivileged "$QI" preset add --json "$T/trip.json" >/dev/null || fail "qvimport preset add"
# The develop preset "Bright" (+1.5 EV) in the user's category "Looks": an edited raw's settings.
SRC_TREE=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$HMDOC" ] && [ -x "$QP" ] || fail "no hmdoc or qvpresets (build them)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
mkdir -p "$T/source" || fail "cannot make the source folder"
/usr/bin/python3 "$SRC_TREE/tests/fixtures/dnggen.py" cfa "$T/source/bright.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen bright"
"$QC" add "$T/source" >/dev/null || fail "qvcatalog add source"
"$HMDOC" edit-session "$T/source/bright.dng" --set ToneEnhancerExposure=1.5 --save settings >/dev/null || fail "edit-session"
DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
sqlite3 "$DB" "SELECT writefile('$T/bright.dat', data) FROM photo_settings WHERE usage = 1 LIMIT 1;" >/dev/null ||
  fail "cannot read the edit's settings"
LOOKS=$("$QP" category add Looks | sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p')
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
"$QP" preset add --category "$LOOKS" --name Bright --data "$T/bright.dat" >/dev/null || fail "qvpresets preset add Bright"
program_unprivileged

# control NAME: X Y to the middle of the newest traced import control NAME.
control() {
  c_line=$(last_line "import: control $1 ")
  [ -n "$c_line" ] || fail "no control $1 in the trace"
  box_centre "${c_line#*"import: control $1 "}" 1
}

menus_start
import_open card
wait_trace "import: grid card 3 items 3 checked 0 before" 10
wait_trace "import: pane Rename " 10
wait_trace "import: pane Add Metadata " 10
wait_trace "import: pane Develop Preset " 10
wait_trace "import: presets " 10
last_line "import: pane Rename " | grep -q " off$" || fail "renaming is on in a fresh home: $(last_line "import: pane Rename ")"
shot dialog >/dev/null

# Trip from the preset box, by its traced row.
p_line=$(last_line "import: presets ")
box_centre "${p_line#*"import: presets "}" 1
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the preset box"
wait_trace_after "$MARK" "import: preset row Trip " 10
sleep 0.5
shot preset_menu >/dev/null
row=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "import: preset row Trip " | tail -n 1)
box_centre "${row#*"import: preset row Trip "}" 1
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the row Trip"
wait_trace_after "$MARK" "import: preset applied Trip" 10
wait_trace_after "$MARK" "import: rename example IMG_0101_007.jpg" 10
wait_trace_after "$MARK" "import: pane Rename " 10
sleep 0.5
last_line "import: pane Rename " | grep -q " on$" || fail "the preset did not switch renaming on: $(last_line "import: pane Rename ")"
last_line "import: pane Add Metadata " | grep -q " on$" || fail "the preset did not switch metadata on"

# Develop Preset switched on, Bright chosen from its popup's category Looks.
control develop-switch
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the develop preset's switch"
wait_trace_after "$MARK" "import: pane Develop Preset " 10
control develop-preset
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the develop preset popup"
wait_trace_after "$MARK" "import: develop row Looks " 10
row=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "import: develop row Looks " | tail -n 1)
box_centre "${row#*"import: develop row Looks "}" 1
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Looks"
wait_trace_after "$MARK" "import: develop row Bright " 10
sleep 0.3
shot develop_menu >/dev/null
row=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "import: develop row Bright " | tail -n 1)
box_centre "${row#*"import: develop row Bright "}" 1
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Bright"
wait_trace_after "$MARK" "import: control develop-preset " 10
sleep 0.3
last_line "import: control develop-preset " | grep -q " Bright$" || fail "Bright is not the develop preset: $(last_line "import: control develop-preset ")"
last_line "import: pane Develop Preset " | grep -q " on$" || fail "the develop preset is off"

# The Rename and Add Metadata panes opened to show what the preset set.
for pane in rename metadata; do
  control "$pane-expand"
  trace_mark
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the $pane pane's expand button"
  wait_trace_after "$MARK" "import: control $pane-expand " 10
done
wait_trace "import: field Copyright " 10
# A position typed into GPS in another form is shown in the stored form once the field is left.
# into_view FIELD: the option panes' column scrolled down a wheel step at a time (over the labels'
# column, above the buttons) until FIELD's traced place lies wholly in the part the column shows.
into_view() {
  iv_x=$(($(last_line "import: field Copyright " | awk '{ print $(NF-3) }') - 60))
  iv_y=$(($(last_line "import: button Import " | awk '{ print $(NF-2) }') - 60))
  iv_n=0
  while :; do
    iv_in=$( (last_line "import: field $1 "; last_line "import: options scrolled ") |
      awk 'NR == 1 { y = $(NF-2); h = $NF } NR == 2 { vy = $(NF-2); vh = $NF }
           END { print (vh > 0 && y >= vy && y + h <= vy + vh) ? 1 : 0 }')
    [ "$iv_in" = 1 ] && return 0
    iv_n=$((iv_n + 1))
    [ "$iv_n" -le 40 ] || fail "$1 never came into view"
    trace_mark
    xdotool mousemove --sync "$iv_x" "$iv_y" click 5 || fail "xdotool wheel"
    wait_trace_after "$MARK" "import: options scrolled " 10
  done
}
# "More" opened (its arrow and text lie at its header's left end), GPS scrolled into view.
into_view More
set -- $(last_line "import: field More " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
trace_mark
xdotool mousemove --sync $(($1 + 20)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on More"
wait_trace_after "$MARK" "import: field GPS " 10
into_view GPS
click_traced "import: field GPS"
xdotool type --delay 20 "48.8584 N, 2.2945 E" || fail "xdotool type into GPS"
xdotool key Tab || fail "xdotool Tab out of GPS"
sleep 1
shot panes >/dev/null

trace_mark
click_traced "import: button Import"
wait_trace_after "$MARK" "import: ended 0 3 imported 0 errors" 120
# The browse shows the destination with the three renamed photos.
wait_trace_after "$MARK" "browse: grid filled 3" 60
sleep 0.5
shot imported >/dev/null
for n in 1:7 2:8 3:9; do
  photo="$DEST/IMG_010${n%%:*}_00${n#*:}.jpg"
  [ -f "$photo" ] || fail "no $photo: $(ls "$DEST")"
  cmp "$SRC/IMG_010${n%%:*}.jpg" "$CARD/DCIM/100TEST/IMG_010${n%%:*}.jpg" || fail "the card's photo changed"
  record=$("$QC" get --metadata "$photo") || fail "qvcatalog get --metadata $photo"
  "$QC" get --settings "$photo" | grep -q '"settings_guid"' || fail "$photo has no develop settings: $("$QC" get --settings "$photo")"
  for want in '"copyright":"(c) 2026 Ana Lima"' '"keywords":["Paris"]' '"rating":4' '"label":"Yellow"' \
              '"gps":"48.858400, 2.294500"'; do
    case $record in *"$want"*) ;; *) fail "$photo lacks $want: $record; the file: $(exiftool -s -Copyright -Rights -Subject -Rating -Label "$photo" 2>&1)" ;; esac
  done
done
# The import's keyword is one of the catalogue's keywords, on the three photos.
"$QC" keywords | grep -q '"count":3,"keyword":"Paris"' || fail "Paris is not a keyword of the three photos: $("$QC" keywords)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS xvfbwm_browse_import_options"
