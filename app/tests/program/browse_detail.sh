#!/bin/sh
# Under an X server with a window manager: the single-photo view shows photos large and sharp.
# Six textured JPEGs in Pictures, sorted by name; a double click on p1's cell shows p1 large
# ("detail: fitReady" for p1, and the screen's middle is the photo's texture, not the empty
# page); Right three times steps to p2, p3, p4 in that order, each "detail: keyRight" followed by
# its "detail: fitReady", the filmstrip following; Ctrl+1 shows p4 at 100 % from its full-size
# rendering ("detail: loadImagePreviewer type 5"), Ctrl+0 fits again, Escape returns to the grid.
# The screens are kept in <build>/screenshots/browse_detail/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_detail
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }
textured_photos "$P0" 6 1800x1200
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
# The spread of grey levels in the viewer's middle (a textured photo: large; the empty page: ~0).
spread() {
  set -- $(last_line "detail: view " | awk '{ print $4, $5, $6, $7 }')
  box_spread "$SHOT" "$@"
}
# textured NAME: a screenshot whose viewer middle shows the photo, taken again until it does (a
# loaded machine paints a zoom's last frame late), at most 10 s.
textured() {
  tx_deadline=$(($(now_ms) + 10000))
  while :; do
    SHOT=$(shot "$1") || exit 1
    s=$(spread)
    [ "$s" -gt 8 ] && return 0
    [ "$(now_ms)" -lt "$tx_deadline" ] || fail "the viewer shows no photo in $1 (spread $s)"
    sleep 0.2
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail p1.jpg
wait_trace "detail: fitReady $P0/p1.jpg" 60
textured 01_detail_p1
# The open's figures: from the view switch to the first picture and to the sharp fit (trace ms).
t0=$(grep -F "browse: view detail" "$T/trace" | head -n 1 | awk '{ print $1 }')
t1=$(grep -F "detail: loadImagePreviewer " "$T/trace" | head -n 1 | awk '{ print $1 }')
t2=$(grep -F "detail: fitReady " "$T/trace" | head -n 1 | awk '{ print $1 }')
echo "open: first picture $((t1 - t0)) ms, sharp $((t2 - t0)) ms after the switch"

# Right three times: each photo in grid order, announced on the key and then sharp.
for name in p2 p3 p4; do
  n=$(count_lines "detail: fitReady ")
  xdotool key Right || fail "xdotool Right"
  wait_more "$n" "detail: fitReady " 60
  last_line "detail: fitReady " | grep -q "/$name.jpg\$" || fail "Right should show $name: $(last_line 'detail: fitReady ')"
done
grep -E "detail: (keyRight|fitReady) " "$T/trace" | awk '{ print $3, $NF }' | sed 's|/.*/||' >"$T/steps"
expect="fitReady p1.jpg
keyRight p2.jpg
fitReady p2.jpg
keyRight p3.jpg
fitReady p3.jpg
keyRight p4.jpg
fitReady p4.jpg"
[ "$(cat "$T/steps")" = "$expect" ] || fail "the steps are not in grid order: $(cat "$T/steps" | tr '\n' ' ')"
# Each step's window ends at the next key with the main thread's longest gap in it (benchmark tooling).
[ "$(count_lines "detail: step longest main-thread gap ")" -ge 2 ] ||
  fail "no step gap lines after three keys: $(grep -c 'detail: step longest' "$T/trace")"
last_line "filmstrip: selected " | grep -q "/p4.jpg\$" || fail "the strip does not follow: $(last_line 'filmstrip: selected ')"
textured 02_detail_p4

# Ctrl+1: 100 % from the full-size rendering; Ctrl+0: fit again.
xdotool key ctrl+1 || fail "xdotool ctrl+1"
wait_trace "detail: loadImagePreviewer type 5 1800x1200 $P0/p4.jpg" 60
textured 03_detail_p4_100
xdotool key ctrl+0 || fail "xdotool ctrl+0"
sleep 0.3
textured 04_detail_p4_fit

# Escape: the grid.
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid"
shot 05_grid >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
