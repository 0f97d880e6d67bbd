#!/bin/sh
# Under an X server with a window manager: the main window's common star rating follows the grid's
# selection and rates it in one step. Six catalogued photos rated 1, 2, 4, 5, 2 and 0; Ctrl+A
# selects all and the stars show the mixed state (dimmed, none lit); a click on the third star
# ("metadata: common rating X Y W H", its middle) rates all six 3 in one edit ("metadata: edit
# done 24 6 items"), which the catalogue and the lit stars show; Ctrl+Z gives each photo its own
# rating back. The like control beside them ("metadata: common like", its left half) likes all
# six in one edit (26); the colour button ("metadata: common color") opens the colour menu, whose
# fourth entry (after None, Red and Yellow) labels all six Green in one edit (25), and the
# button takes the green. The screens are kept in <build>/screenshots/common_rating/.
. "$(dirname "$0")/lib.sh"
catalogued_photos common_rating 6 320x240
RATINGS="1 2 4 5 2 0"
i=1
for r in $RATINGS; do
  "$QC" set --rating "$r" "$P0/p$i.jpg" >/dev/null || fail "qvcatalog set p$i"
  i=$((i + 1))
done
click_at() { xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool click"; }
"$QC" set --label 1 "$P0/p3.jpg" >/dev/null || fail "qvcatalog set --label"
rating() { "$QC" get "$P0/$1" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }
# marks KEY: the six photos' values of the catalogue's KEY ("flags", "label"), in name order.
marks() {
  mk_out=
  for mk_i in 1 2 3 4 5 6; do mk_out="$mk_out $("$QC" get "$P0/p$mk_i.jpg" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p")"; done
  echo "${mk_out# }"
}
# ratings: the six photos' ratings in the catalogue, in name order.
ratings() {
  rs_out=
  for rs_i in 1 2 3 4 5 6; do rs_out="$rs_out $(rating "p$rs_i.jpg")"; done
  echo "${rs_out# }"
}
# lit SHOT N: the light pixels of star N of the newest "metadata: common rating" box.
lit() {
  /usr/bin/python3 - "$1" "$2" $(last_line "metadata: common rating " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }') <<'PY'
import sys
from PIL import Image
shot, n, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:7])
left, right = x + (n - 1) * w // 5, x + n * w // 5
image = Image.open(shot).convert("L")
print(sum(1 for py in range(y, y + h) for px in range(left, right) if image.getpixel((px, py)) > 150))
PY
}
# stars_settle NAME CHECK: screenshots until the command CHECK (given the shot) says yes, a minute.
stars_settle() {
  ss_deadline=$(($(now_ms) + 60000))
  while :; do
    ss_shot=$(shot "$1") || exit 1
    if $2 "$ss_shot"; then echo "$ss_shot"; return 0; fi
    [ "$(now_ms)" -lt "$ss_deadline" ] || fail "the stars never showed $1 (star 3: $(lit "$ss_shot" 3), star 4: $(lit "$ss_shot" 4))"
    sleep 0.2
  done
}
mixed() { [ "$(lit "$1" 3)" -lt 5 ] && [ "$(lit "$1" 4)" -lt 5 ]; }
three() { s3=$(lit "$1" 3); s4=$(lit "$1" 4); [ "$s3" -gt $((s4 + 5)) ]; }

[ "$(ratings)" = "$RATINGS" ] || fail "the catalogue holds $(ratings) before the start"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
grid_cell p2.jpg
n=$(count_lines "browse: selection ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_more "$n" "browse: selection "
# The navigator pane's Info tab holds the stars, like and colour controls.
wait_trace "navigator: tabs " 60
t_line=$(last_line "navigator: tabs ")
t_at=$(echo "$t_line" | awk '{ for (i = 4; i <= NF; i += 5) if ($i == "4") { print i + 1; exit } }')
[ -n "$t_at" ] || fail "no Info tab: $t_line"
box_centre "$t_line" "$t_at"
click_at "$X" "$Y"
wait_trace "metadata: common rating " 60

n=$(count_lines "browse: selection ")
xdotool key ctrl+a || fail "xdotool ctrl+a"
wait_more "$n" "browse: selection "
last_line "browse: selection " | grep -q "selection 6 of 6" || fail "ctrl+a: $(last_line 'browse: selection ')"
stars_settle 01_all_selected_mixed mixed >/dev/null

# The third star's middle.
set -- $(last_line "metadata: common rating " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
cx=$(($1 + $3 / 2))
cy=$(($2 + $4 / 2))
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$cx" "$cy" click 1 || fail "xdotool click on the third star"
wait_more "$n" "metadata: edit done " 60
line=$(last_line "metadata: edit done ")
echo "$line" | grep -q "edit done 24 6 items " || fail "the click made another edit: $line"
[ "$(ratings)" = "3 3 3 3 3 3" ] || fail "the catalogue holds $(ratings) after the click"
stars_settle 02_rated_three three >/dev/null
echo "click to written: $(echo "$line" | awk '{ print $(NF-1) }') ms"

n=$(count_lines "metadata: edit undone ")
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_more "$n" "metadata: edit undone " 60
last_line "metadata: edit undone " | grep -q "edit undone 24 6 items" || fail "the undo: $(last_line 'metadata: edit undone ')"
[ "$(ratings)" = "$RATINGS" ] || fail "the catalogue holds $(ratings) after Ctrl+Z, not $RATINGS"
stars_settle 03_undone_mixed mixed >/dev/null

# The like control: its left half likes the selection.
wait_trace "metadata: common like " 60
set -- $(last_line "metadata: common like " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync $(($1 + $3 / 4)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on the like control"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 26 6 items " || fail "the like made another edit: $(last_line 'metadata: edit done ')"
[ "$(marks flags)" = "4 4 4 4 4 4" ] || fail "the catalogue's flags after the like: $(marks flags)"
shot 04_liked >/dev/null

# The colour button's menu: None, Red, Yellow, Green.
wait_trace "metadata: common color " 60
set -- $(last_line "metadata: common color " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
X=$(($1 + $3 / 2))
Y=$(($2 + $4 / 2))
menus=$(windows_shown)
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the colour button"
wait_windows_more "$menus" 30
shot 05_colour_menu >/dev/null
xdotool key Down Down Down Down Return || fail "choosing Green"
wait_more "$n" "metadata: edit done " 60
last_line "metadata: edit done " | grep -q "edit done 25 6 items " || fail "the colour made another edit: $(last_line 'metadata: edit done ')"
[ "$(marks label)" = "3 3 3 3 3 3" ] || fail "the catalogue's labels after Green: $(marks label)"
green() {
  /usr/bin/python3 - "$1" $(last_line "metadata: common color " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }') <<'PY'
import sys
from PIL import Image
shot, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
image = Image.open(shot).convert("RGB")
sys.exit(0 if any(g > r + 60 and g > b + 60 for r, g, b in (image.getpixel((px, py)) for py in range(y, y + h) for px in range(x, x + w))) else 1)
PY
}
stars_settle 06_labelled_green green >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
