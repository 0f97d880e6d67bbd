#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: a catalogued photo
# given four keywords in the catalogue, two of them nested ("Animals|Dogs", "Places|France|Paris"),
# its file holding none. File > Export... with the one stored preset writes a JPEG whose XMP
# subjects and IPTC keywords are every level of the keywords and whose hierarchical subjects are
# the keywords whole (exiftool reads them back); Photo > Embed Metadata writes the same into the
# photo's own file; the catalogue (qvcatalog) still links the photo with exactly its four keywords
# once the file written is read again. Screens in <build>/screenshots/keywords_reach_files/.
. "$(dirname "$0")/lib.sh"
menus_fresh keywords_reach_files 1
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
for keyword in Travel Boats "Animals|Dogs" "Places|France|Paris"; do
  "$QC" keyword add --keyword "$keyword" "$P0/p1.jpg" >/dev/null || fail "qvcatalog keyword add $keyword"
done
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
cat >"$T/web.json" <<JSON
{"name": "Web", "fileType": 2, "quality": 90, "embedMetadata": true, "dest": 0, "subfolder": "web",
 "subfolderEnabled": true}
JSON
"$QE" preset add --json "$T/web.json" | grep -q '"name":"Web"' || fail "qvexport preset add"
SUBJECTS='["Animals","Dogs","Boats","Places","France","Paris","Travel"]'
PATHS='["Animals|Dogs","Boats","Places|France|Paris","Travel"]'
# keywords_in FILE: exiftool reads the subjects, the IPTC keywords and the hierarchical subjects.
keywords_in() {
  ki_read=$(exiftool -j -XMP-dc:Subject -IPTC:Keywords -XMP-lr:HierarchicalSubject "$1" | tr -d ' \n')
  echo "$ki_read" | grep -qF "\"Subject\":$SUBJECTS" || fail "the subjects of $1: $ki_read"
  echo "$ki_read" | grep -qF "\"Keywords\":$SUBJECTS" || fail "the IPTC keywords of $1: $ki_read"
  echo "$ki_read" | grep -qF "\"HierarchicalSubject\":$PATHS" || fail "the hierarchical subjects of $1: $ki_read"
}

"$QS" set BrowseMetaDataPaneExpanded true --as bool BrowseKeywordsPaneExpanded true --as bool >/dev/null ||
  fail "qvsettings: the metadata and keywords panes open"
menus_start
select_all_open_menu 1 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
line=$(grep -aF "browse: menu item File|Export... " "$T/trace" | tail -n 1)
set -- ${line#*"File|Export... "}
[ "$5" = enabled ] || fail "File > Export... is disabled: $line"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
wait_trace_after "$MARK" "exportdlg: shown 1 rows" 60
wait_trace_after "$MARK" "exportdlg: button Export " 30
row=$(grep -a "exportdlg: row Web [0-9-]* [0-9-]* [0-9]* [0-9]* [a-z]*\$" "$T/trace" | tail -n 1)
[ -n "$row" ] || fail "no row Web in the trace"
if [ "${row##* }" != checked ]; then
  set -- ${row#*"exportdlg: row Web "}
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Web's box"
  wait_trace_after "$MARK" "exportdlg: row Web " 30
fi
sleep 0.5
shot 01_export_dialog >/dev/null
trace_mark
click_traced "exportdlg: button Export"
wait_trace_after "$MARK" "export: ended 0" 180
[ -f "$P0/web/p1.jpg" ] || fail "no exported p1.jpg: $(ls "$P0" "$P0/web" 2>&1)"
keywords_in "$P0/web/p1.jpg"

# Photo > Embed Metadata: the photo's own file.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
open_menu Photo
embed_metadata_answered 1
shot 02_embedded >/dev/null
keywords_in "$P0/p1.jpg"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The files written, read by the catalogue (the photo's again, the export's first), carry exactly
# the four keywords: the levels written as subjects make no keywords of their own.
"$QC" add "$P0" >/dev/null || fail "qvcatalog add again"
"$QC" keywords >"$T/keywords" || fail "qvcatalog keywords"
for keyword in Travel Boats "Animals|Dogs" "Places|France|Paris"; do
  grep -qF "\"count\":2,\"keyword\":\"$keyword\"" "$T/keywords" ||
    fail "$keyword is not the photo's and its export's: $(cat "$T/keywords")"
done
[ "$(grep -vc '"count":0,' "$T/keywords")" -eq 4 ] || fail "other keywords are carried: $(cat "$T/keywords")"
