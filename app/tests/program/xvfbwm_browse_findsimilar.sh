#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run unprivileged: a
# catalogued folder of four planted groups (an original, its exact copy, a copy re-encoded at
# quality 60 and one of half the size; the copies older than the original) and four unrelated
# photos, browsed. File > "Vized Uzodeziv...", "Similar Appearance", "Find": "16 similar photos in
# 4 groups", each planted group whole; "Auto Mark" ticked and "Search": one unmarked photo per
# group, its original (the question before Auto Mark answered "Apply"); Space on the selected (marked) photo unmarks it, "5" gives it five stars
# in the catalogue, and the File Info pane names it; the compare button shows
# the first group side by side, the right arrow the second; the options pane's "Group by Time"
# and Search make one group of all twenty; "Done" closes the window and the
# cataloguer runs again; no file changed. Screens in <build>/screenshots/findsimilar/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/findsimilar
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
for g in 1 2 3 4; do
  made_picture "$P0/g$g.jpg" -seed "$g" -size 800x600 plasma:fractal -blur 0x2 -quality 95 || fail "no convert"
  # Taken a few seconds apart, as a burst is: the look-alike search's time gap holds them all.
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:06:01 12:00:0$g" "$P0/g$g.jpg" || fail "no exiftool"
  cp "$P0/g$g.jpg" "$P0/g$g copy.jpg" || fail "no copy"
  /usr/bin/convert "$P0/g$g.jpg" -quality 60 "$P0/g$g q60.jpg" || fail "no re-encode"
  /usr/bin/convert "$P0/g$g.jpg" -resize 50% -quality 85 "$P0/g$g small.jpg" || fail "no resize"
  touch -d '2 days ago' "$P0/g$g copy.jpg" "$P0/g$g q60.jpg" "$P0/g$g small.jpg"
done
for o in 1 2 3 4; do
  made_picture "$P0/other$o.jpg" -seed "$((o + 100))" -size 800x600 plasma:fractal -blur 0x2 -quality 95 || fail "no convert"
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:06:01 12:00:1$o" "$P0/other$o.jpg" || fail "no exiftool"
done
# The photos themselves (a rating writes its settings sidecar beside the photo, as it should).
before=$(cd "$P0" && stat -c "%n %s %Y" ./*.jpg && md5sum ./*.jpg)
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
# The introduction after the first search is the resolving test's.
"$QS" set ShowVizedUzodezivFirstRunHelper false --as bool >/dev/null || fail "qvsettings ShowVizedUzodezivFirstRunHelper"

# unmarked_cells: the paths of the cells the last layout traced unchecked, one a line.
unmarked_cells() {
  grep -a "findsimilar: cell " "$T/trace" | tail -n 16 | grep " unchecked " | sed 's/.*findsimilar: cell [0-9]* //; s/ unchecked .*//' | sort
}

program_unprivileged
menus_start
findsimilar_open findsimilar/dialog
wait_trace "findsimilar: summary 16 similar photos in 4 groups" 120
wait_trace "findsimilar: cell 15 " 60
# The pictures are decoded off the user-interface thread: the screenshot once they are all shown.
wait_trace "findsimilar: pictures ready" 60
screenshot findsimilar/grid >/dev/null
for g in 1 2 3 4; do
  members=$(grep -a "findsimilar: cell " "$T/trace" | tail -n 16 | grep -c "/g$g[ .]")
  [ "$members" -eq 4 ] || fail "group of g$g has $members of its 4 photos"
done
grep -a "findsimilar: cell " "$T/trace" | tail -n 16 | grep -q "/other" && fail "an unrelated photo was grouped"

# Auto Mark, then a new search: the originals are the photos left unmarked.
# Ticked with groups on screen, it asks first; Return applies the rules at once.
trace_mark
findsimilar_click control mAutoMark
wait_trace_after "$MARK" "dialog: shown ZarvoMessageBox Auto Mark" 30
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "findsimilar: automark applied 0" 60
trace_mark
findsimilar_click control mSearch
wait_trace_after "$MARK" "findsimilar: summary 16 similar photos in 4 groups" 120
wait_trace_after "$MARK" "findsimilar: cell 15 " 60
kept=$(unmarked_cells | tr '\n' ' ')
[ "$kept" = "$P0/g1.jpg $P0/g2.jpg $P0/g3.jpg $P0/g4.jpg " ] || fail "the unmarked photos: $kept"
screenshot findsimilar/automarked >/dev/null
# Space on the selected photo (the first of the first group, a marked copy) unmarks it.
first=$(grep -a "findsimilar: cell 0 " "$T/trace" | tail -n 1)
echo "$first" | grep -q " checked " || fail "the first photo is not marked: $first"
# A click on its picture selects it (and brings the window the keys).
set -- $(echo "$first" | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 3)) click 1 || fail "xdotool click on the first photo"
# The File Info pane shows the photo selected.
info=$(last_line "findsimilar: info ")
case $info in *"findsimilar: info $(basename "$(echo "$first" | sed 's/.*findsimilar: cell 0 //; s/ checked .*//')")") ;; *) fail "File Info: $info" ;; esac
n=$(count_lines "findsimilar: cell 0 ")
xdotool key space || fail "xdotool space"
wait_more "$n" "findsimilar: cell 0 "
last_line "findsimilar: cell 0 " | grep -q " unchecked " || fail "Space left it marked: $(last_line "findsimilar: cell 0 ")"

# Five stars on the selected photo, through the browse.
trace_mark
xdotool key 5 || fail "xdotool 5"
wait_trace_after "$MARK" "findsimilar: rating 5 $P0/g" 30
wait_trace_after "$MARK" " rating 5 1 cells" 30

findsimilar_click control mCompareButton
wait_trace "findsimilar: compare 1 " 30
screenshot findsimilar/compare >/dev/null
xdotool key Right || fail "xdotool Right"
wait_trace "findsimilar: compare 2 " 30
screenshot findsimilar/compare_next >/dev/null
# The options pane: "Group by Time" and its Search put every photo (taken within 60 s) in one group.
findsimilar_click control mGridButton
findsimilar_click control mFindMethod
sleep 0.5
xdotool key Down Return || fail "xdotool on the method list"
trace_mark
findsimilar_click control mOptionsSearch
wait_trace_after "$MARK" "findsimilar: summary 20 similar photos in 1 groups" 120
screenshot findsimilar/by_time >/dev/null
findsimilar_click control mDoneButton
wait_trace "findsimilar: restored " 30
grep -aq "findsimilar: paused sync=1 cataloguer=1" "$T/trace" || fail "sync and the cataloguer were not paused"
last_line "findsimilar: restored " | grep -q "sync=0 cataloguer=0" || fail "not restored: $(last_line "findsimilar: restored ")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
after=$(cd "$P0" && stat -c "%n %s %Y" ./*.jpg && md5sum ./*.jpg)
[ "$before" = "$after" ] || fail "photos changed on disk"
echo "findsimilar: ok"
