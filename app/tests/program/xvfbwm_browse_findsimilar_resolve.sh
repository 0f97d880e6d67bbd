#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run unprivileged: three
# planted look-alike groups (an original, an exact copy and a copy re-encoded at quality 60, the
# copies older), each photo with a settings sidecar, catalogued and browsed. Vized Uzodeziv with
# "Similar Appearance", "Auto Mark" and Search: the copies marked. "Reject Mode" "Delete", "Delete
# All Marked", Return to "Delete Photos": the copies and their sidecars in the Trash (files/ and
# .trashinfo), the originals in place, the groups gone; Ctrl+Z: every copy back byte for byte with
# its sidecar and catalogue record, the groups back. "New Subfolder" on a group, Return: its marked
# copies in a subfolder named after the first, Ctrl+Z: back, the subfolder gone. "Reject Mode"
# "Reject", "Reject Marked" on another group: its copies flagged rejected in the catalogue, no file
# touched. The introduction after the first search, "Apply Auto Mark?" answered "Apply";
# Preferences > Auto Mark through "Rules...": "Move Up" on the third rule, OK, reopened in the new
# order; Done, and Vized Uzodeziv again with Shift opens with the last method, reject mode and
# Auto Mark. Screens in <build>/screenshots/findsimilar_resolve/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/findsimilar_resolve
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
for g in 1 2 3; do
  made_picture "$P0/g$g.jpg" -seed "$g" -size 800x600 plasma:fractal -blur 0x2 -quality 95 || fail "no convert"
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:06:01 12:00:0$g" "$P0/g$g.jpg" || fail "no exiftool"
  cp "$P0/g$g.jpg" "$P0/g$g copy.jpg" || fail "no copy"
  /usr/bin/convert "$P0/g$g.jpg" -quality 60 "$P0/g$g q60.jpg" || fail "no re-encode"
  touch -d '2 days ago' "$P0/g$g copy.jpg" "$P0/g$g q60.jpg"
  for f in "g$g" "g$g copy" "g$g q60"; do
    printf 'settings of %s\n' "$f" >"$P0/$f.zelk" || fail "no $f.zelk"
  done
done
mkdir -p "$T/kept" && cp -p "$P0"/* "$T/kept/" || fail "cannot keep the originals"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"

in_trash() { find "$ZELK_HOME" -path "*/Trash/files/$1" | grep -q .; }
trash_info() { find "$ZELK_HOME" -path "*/Trash/info/$1.trashinfo" | grep -q .; }
# same_as_kept NAME...: each file byte for byte as it was made.
same_as_kept() {
  for sk in "$@"; do
    cmp -s "$P0/$sk" "$T/kept/$sk" || fail "$sk is not as it was"
  done
}
copies="g1 copy.jpg|g1 q60.jpg|g2 copy.jpg|g2 q60.jpg|g3 copy.jpg|g3 q60.jpg"

program_unprivileged
menus_start
findsimilar_open
wait_trace "findsimilar: summary 9 similar photos in 3 groups" 120
# After the first search, the introduction; Return closes it.
wait_trace "dialog: shown ZarvoMessageBox Welcome" 60
sleep 0.3
screenshot findsimilar_resolve/0_welcome >/dev/null
xdotool key Return || fail "xdotool Return"
wait_trace "findsimilar: cell 8 " 60
wait_trace "findsimilar: pictures ready" 60
# "Auto Mark" asks first; "Apply" (Return) marks at once.
trace_mark
findsimilar_click control mAutoMark
wait_trace_after "$MARK" "dialog: shown ZarvoMessageBox Auto Mark" 30
sleep 0.3
screenshot findsimilar_resolve/0_automark_question >/dev/null
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "findsimilar: automark applied 0" 60
wait_trace_after "$MARK" "findsimilar: header 3 skip " 60
marked=$(grep -a "findsimilar: cell " "$T/trace" | tail -n 9 | grep " checked " | sed 's/.*findsimilar: cell [0-9]* //; s/ checked .*//' | sort | tr '\n' '|')
[ "$marked" = "$(echo "$copies" | tr '|' '\n' | sed "s#^#$P0/#" | tr '\n' '|')" ] || fail "the marked photos: $marked"
screenshot findsimilar_resolve/1_automarked >/dev/null

# "Reject Mode" "Delete", then "Delete All Marked": one question, Return.
findsimilar_click control mRejectMode
sleep 0.5
trace_mark
xdotool key Down Return || fail "xdotool on the reject modes"
wait_trace_after "$MARK" "findsimilar: reject mode 1" 30
wait_trace_after "$MARK" "findsimilar: control mDeleteAllButton " 30
findsimilar_click control mDeleteAllButton
wait_trace "dialog: shown ZarvoMessageBox Delete Photos trash" 30
sleep 0.3
screenshot findsimilar_resolve/2_delete_question >/dev/null
trace_mark
xdotool key Return
wait_trace_after "$MARK" "findsimilar: resolve trash 6 0" 60
wait_trace_after "$MARK" "findsimilar: shown 0 photos in 0 groups" 30
for f in g1 g2 g3; do
  same_as_kept "$f.jpg" "$f.zelk"
  for c in "$f copy" "$f q60"; do
    [ ! -e "$P0/$c.jpg" ] && [ ! -e "$P0/$c.zelk" ] || fail "$c or its sidecar is still in the folder"
    in_trash "$c.jpg" && in_trash "$c.zelk" || fail "$c.jpg and its sidecar are not in the Trash's files"
    trash_info "$c.jpg" || fail "no .trashinfo of $c.jpg"
  done
done
sleep 0.5
screenshot findsimilar_resolve/3_trashed >/dev/null

# Ctrl+Z: the copies back byte for byte with their sidecars and records, the groups back.
trace_mark
xdotool key --clearmodifiers ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" "findsimilar: undo trash 6 0" 60
wait_trace_after "$MARK" "findsimilar: shown 9 photos in 3 groups" 30
for f in g1 g2 g3; do
  same_as_kept "$f copy.jpg" "$f copy.zelk" "$f q60.jpg" "$f q60.zelk"
  in_trash "$f copy.jpg" && fail "$f copy.jpg is still in the Trash"
  "$QC" get "$P0/$f copy.jpg" >/dev/null 2>&1 || fail "$f copy.jpg is not catalogued again"
done
wait_trace_after "$MARK" "findsimilar: header 3 skip " 30
sleep 0.5
screenshot findsimilar_resolve/4_put_back >/dev/null

# "New Subfolder" on the first group: the name proposed is the first marked photo's; Return.
trace_mark
findsimilar_click header "1 newsubfolder"
wait_trace_after "$MARK" "dialog: shown HMRenameDialog" 30
sleep 0.3
screenshot findsimilar_resolve/5_subfolder_name >/dev/null
xdotool key Return
wait_trace_after "$MARK" "findsimilar: resolve move 2 0 " 60
sub=$(last_line "findsimilar: resolve move 2 0 " | sed 's/.*findsimilar: resolve move 2 0 //')
case $sub in "$P0"/g?" copy") ;; *) fail "the subfolder is $sub" ;; esac
g=$(basename "$sub" | cut -c2)
for c in "g$g copy" "g$g q60"; do
  [ -e "$sub/$c.jpg" ] && [ -e "$sub/$c.zelk" ] || fail "$c or its sidecar is not in $sub"
  [ ! -e "$P0/$c.jpg" ] || fail "$c.jpg is still in the folder"
done
sleep 0.5
screenshot findsimilar_resolve/6_moved >/dev/null
trace_mark
xdotool key --clearmodifiers ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" "findsimilar: undo move 2 0 " 60
# (A moved photo's settings sidecar is written again from its catalogue record where it goes.)
same_as_kept "g$g copy.jpg" "g$g q60.jpg"
[ -e "$P0/g$g copy.zelk" ] && [ -e "$P0/g$g q60.zelk" ] || fail "a sidecar of group $g did not come back"
[ ! -e "$sub" ] || fail "the subfolder $sub is still there"
wait_trace_after "$MARK" "findsimilar: header 3 skip " 30

# "Reject Mode" "Reject", then "Reject Marked" on the second group: its copies flagged rejected.
findsimilar_click control mRejectMode
sleep 0.5
trace_mark
xdotool key Up Return || fail "xdotool on the reject modes"
wait_trace_after "$MARK" "findsimilar: reject mode 2" 30
wait_trace_after "$MARK" "findsimilar: header 2 deletemarked " 30
last_line "findsimilar: header 2 deletemarked " | grep -q " enabled" || fail "Reject Marked is disabled: $(last_line "findsimilar: header 2 deletemarked ")"
trace_mark
findsimilar_click header "2 deletemarked"
wait_trace_after "$MARK" "findsimilar: resolve reject 2 0" 60
rejected=0
for f in "$P0"/*.jpg; do
  "$QC" get "$f" 2>/dev/null | grep -q '"flags":2\b' && rejected=$((rejected + 1))
done
[ "$rejected" -eq 2 ] || fail "$rejected photos are flagged rejected"
sleep 0.5
screenshot findsimilar_resolve/7_rejected >/dev/null
# The photos themselves are as they were made (a rejected flag is written to the photo's sidecar).
for f in "$T"/kept/*.jpg; do same_as_kept "$(basename "$f")"; done

# Preferences > Auto Mark through "Rules...": the third rule moved up, OK; reopened, the new order.
trace_mark
findsimilar_click control mSettings
wait_trace_after "$MARK" "automark: control autoMarkMoveUp " 30
second=$(last_line "automark: row 2 " | awk '{ print $(NF - 5) }')
third=$(last_line "automark: row 3 " | awk '{ print $(NF - 5) }')
sleep 0.3
prefs=$(wait_window 60 --onlyvisible --name '^Preferences$') || fail "no Preferences window"
set -- $(last_line "automark: row 3 " | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on row 3"
trace_mark
set -- $(last_line "automark: control autoMarkMoveUp " | awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on Move Up"
wait_trace_after "$MARK" "automark: row 2 $third " 30
sleep 0.3
screenshot findsimilar_resolve/8_rules_moved >/dev/null
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "findsimilar: automark rules changed" 30
trace_mark
findsimilar_click control mSettings
wait_trace_after "$MARK" "automark: control autoMarkMoveUp " 30
last_line "automark: row 2 " | grep -q "automark: row 2 $third " || fail "row 2 after OK: $(last_line "automark: row 2 ")"
last_line "automark: row 3 " | grep -q "automark: row 3 $second " || fail "row 3 after OK: $(last_line "automark: row 3 ")"
prefs=$(wait_window 60 --onlyvisible --name '^Preferences$') || fail "no Preferences window"
xdotool windowactivate --sync "$prefs" key Escape 2>/dev/null || xdotool windowclose "$prefs"
wait_trace_after "$MARK" "findsimilar: automark rules unchanged" 30

findsimilar_click control mDoneButton
wait_trace "findsimilar: params saved 0" 30
wait_trace "findsimilar: restored " 30

# Again with Shift: no start dialog, the last method, reject mode and Auto Mark.
trace_mark
open_menu File
wait_trace_after "$MARK" "browse: menu item File|Vized Uzodeziv" 30
set -- $(last_line "browse: menu item File|Vized Uzodeziv" | sed 's/.*Vized Uzodeziv\.\.\. //')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) keydown shift click 1 keyup shift || fail "xdotool shift-click"
wait_trace_after "$MARK" "findsimilar: params restored algorithm=2 source=1 reject_mode=2 automark=1 columns=5" 30
wait_trace_after "$MARK" "findsimilar: control mRejectMode " 30
tail -n +$((MARK + 1)) "$T/trace" | grep -aq "findsimilar: wizard mOK" && fail "the start dialog opened with Shift held"
sleep 0.5
screenshot findsimilar_resolve/9_reopened >/dev/null
findsimilar_click control mDoneButton
wait_trace_after "$MARK" "findsimilar: restored " 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "findsimilar_resolve: ok"
