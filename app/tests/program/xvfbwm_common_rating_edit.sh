#!/bin/sh
# Under an X server with a window manager: the common stars in the edit module. A catalogued raw
# rated 1 is opened in the edit module by a double click on its grid cell; the navigator's Info
# tab shows the stars ("metadata: common rating X Y W H"), and a click on the fourth star rates
# the photo 4 in the catalogue in one edit ("metadata: edit done 24 1 items"). The screens are
# kept in <build>/screenshots/common_rating_edit/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/common_rating_edit
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
catalogue_tool
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/chart.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 1 "$P0/chart.dng" >/dev/null || fail "qvcatalog set --rating"
rating() { "$QC" get "$P0/chart.dng" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }
grid_edit chart.dng

# The navigator's Info tab (mode 4) of the edit module.
trace_mark
wait_trace "navigator: tabs " 30
sleep 1
t_line=$(last_line "navigator: tabs ")
t_at=$(echo "$t_line" | awk '{ for (i = 4; i <= NF; i += 5) if ($i == "4") { print i + 1; exit } }')
[ -n "$t_at" ] || fail "no Info tab: $t_line"
box_centre "$t_line" "$t_at"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the Info tab"
wait_trace_after "$MARK" "metadata: common rating " 60
sleep 0.5
shot 01_edit_info >/dev/null

set -- $(last_line "metadata: common rating " | awk '{ print $(NF-3), $(NF-2), $(NF-1), $NF }')
n=$(count_lines "metadata: edit done ")
xdotool mousemove --sync $(($1 + $3 * 7 / 10)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on the fourth star"
wait_more "$n" "metadata: edit done " 60
line=$(last_line "metadata: edit done ")
echo "$line" | grep -q "edit done 24 1 items " || fail "the click made another edit: $line"
[ "$(rating)" = 4 ] || fail "the catalogue holds rating $(rating) after the click, not 4"
shot 02_rated_four >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
