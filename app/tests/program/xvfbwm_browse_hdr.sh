#!/bin/sh
# Under an X server with a window manager, from a fresh home: three brackets of one scene (-2, 0
# and +2 EV, with their EXIF exposure) selected in the browse grid, right click > Create HDR...;
# the first use asks "Choose HDR Default" and Surreal is pressed; the "Create HDR" dialog shows the
# merged preview over a film strip labelled -2.0 / 0.0 (base) / 2.0 and "3 of 3 Photos - 4.0 EV
# Range"; Deghosting High, Show Ghosting on and off, one bracket left out (2 of 3) and back; Save
# writes b0_HDR.qvphoto (the 0 EV bracket is the key frame) beside the brackets, catalogued, and
# opens it in the edit module, where the bright window the 0 EV bracket clipped shows its stripes
# again. A second merge never replaces the first result: it is saved as "b0_HDR 1.qvphoto",
# without asking for the look again.
# Screens: <build>/screenshots/browse_hdr_{menu,chooser,dialog,ghosting,develop}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
/usr/bin/python3 "$(dirname "$0")/hdr_brackets_make.py" "$P0" || fail "no brackets"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60

# merge_brackets: selects the three brackets and chooses Create HDR... from a cell's context menu.
merge_brackets() {
  grid_cell b0.jpg
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot click a bracket"
  xdotool key ctrl+a || fail "cannot select all"
  sleep 0.3
  mb_n=$(count_lines "menu: item 33 ")
  xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on b0.jpg"
  wait_more "$mb_n" "menu: item 33 " 30
  menu_item 33
  [ "$ENABLED" = 1 ] || fail "Create HDR is disabled on three brackets: $mi_line"
  screenshot "browse_hdr_menu$1" >/dev/null
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Create HDR"
}

merge_brackets ""
wait_trace "dialog: shown BRHDRChooseDlg" 60
look_line=$(grep -a "hdr: look Surreal " "$T/trace" | grep -v "Surreal Auto" | tail -n 1)
[ -n "$look_line" ] || fail "no Surreal button traced"
box_centre "${look_line#*hdr: look Surreal }" 1
sleep 0.3
screenshot browse_hdr_chooser >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot press Surreal"

# control NAME: X Y at the centre of the dialog's control NAME, STATE its state, newest traced.
control() {
  c_line=$(grep -a "hdr: control $1 " "$T/trace" | tail -n 1)
  [ -n "$c_line" ] || fail "no control $1 traced"
  box_centre "${c_line#*hdr: control $1 }" 1
  STATE=$(echo "${c_line#*hdr: control $1 }" | cut -d' ' -f5-)
}
# wait_re PATTERN SECONDS: waits for a trace line matching the extended expression.
wait_re() {
  wr_deadline=$(($(now_ms) + $2 * 1000))
  until grep -aqE "$1" "$T/trace"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before \"$1\""
    [ "$(now_ms)" -lt "$wr_deadline" ] || fail "no \"$1\" in time"
    sleep 0.05
  done
}
wait_trace "dialog: shown BRHDRDlg" 120
wait_trace "hdr: ev 3 of 3 Photos - 4.0 EV Range" 30
for cell in "bm2.jpg .* -2.0 -" "b0.jpg .* 0.0 base" "bp2.jpg .* 2.0 -"; do
  grep -aqE "hdr: strip $cell" "$T/trace" || fail "no strip cell \"$cell\": $(grep -a 'hdr: strip' "$T/trace" | tail -n 3)"
done
sleep 0.5
screenshot browse_hdr_dialog >/dev/null

# Deghosting High: the list opened, one down from Medium.
n=$(count_lines "hdr: merged proxy 0 ")
control mDeghostingComboBox
[ "$STATE" = Medium ] || fail "deghosting starts at $STATE"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot open Deghosting"
sleep 0.5
xdotool key Down Return || fail "cannot choose High"
wait_more "$n" "hdr: merged proxy 0 " 120
wait_re "hdr: control mDeghostingComboBox .* High$" 30
# Show Ghosting on, then off.
for want in 1 0; do
  control mShowGhostingCheckBox
  n=$(count_lines "hdr: control mShowGhostingCheckBox ")
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot click Show Ghosting"
  wait_more "$n" "hdr: control mShowGhostingCheckBox " 30
  control mShowGhostingCheckBox
  [ "$STATE" = "$want" ] || fail "Show Ghosting is $STATE, not $want"
  [ "$want" = 1 ] && sleep 0.3 && screenshot browse_hdr_ghosting >/dev/null
done
# The bright bracket left out, then back in.
for want in "2 of 3 Photos - 2.0 EV Range" "3 of 3 Photos - 4.0 EV Range"; do
  use_line=$(grep -a "hdr: strip bp2.jpg " "$T/trace" | tail -n 1)
  # The box itself, at the cell's left.
  X=$(echo "$use_line" | awk '{ print $(NF - 3) + 9 }')
  Y=$(echo "$use_line" | awk '{ print $(NF - 2) + int($NF / 2) }')
  n=$(count_lines "hdr: merged proxy 0 ")
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot click the bracket's box"
  wait_more "$n" "hdr: merged proxy 0 " 120
  wait_trace "hdr: ev $want" 30
done
control mSaveButton
[ "$STATE" = 1 ] || fail "Save is disabled"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot click Save"
wait_trace "hdr: saved 0 $P0/b0_HDR.qvphoto" 240
[ -f "$P0/b0_HDR.qvphoto" ] || fail "no b0_HDR.qvphoto: $(ls "$P0")"

wait_trace "edit: document shown" 180
wait_trace "view: painted generation" 60
sleep 1
DEVELOP=$(screenshot browse_hdr_develop)
photo_rect
# The window (columns 275-425, rows 50-175 of 480 x 320) shows its stripes: the 0 EV bracket
# alone had it white.
/usr/bin/python3 - "$DEVELOP" $rect <<'PY' || fail "the window shows no stripes in the edit module"
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("L")
x0, y0, w, h = (int(float(v)) for v in sys.argv[2:6])
fx, fy = w / 480, h / 320
values = [img.getpixel((int(x0 + (300 + i) * fx), int(y0 + 110 * fy))) for i in range(0, 100)]
spread = max(values) - min(values)
print("window stripes", min(values), max(values))
sys.exit(0 if spread >= 12 and min(values) < 250 else 1)
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Once more in a new start: the look is not asked again, and the first result stays.
BEFORE=$(cksum < "$P0/b0_HDR.qvphoto")
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5
merge_brackets "_again"
wait_trace "dialog: shown BRHDRDlg" 120
wait_trace "hdr: merged proxy 0 " 120
control mDeghostingComboBox
[ "$STATE" = High ] || fail "deghosting not kept: $STATE"
control mSaveButton
xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot click Save"
wait_trace "hdr: saved 0 $P0/b0_HDR 1.qvphoto" 240
grep -aq "dialog: shown BRHDRChooseDlg" "$T/trace" && fail "the look was asked again"
[ "$(cksum < "$P0/b0_HDR.qvphoto")" = "$BEFORE" ] || fail "the first result was replaced"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
