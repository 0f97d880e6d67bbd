#!/bin/sh
# The first start as a photographer meets it, under a window manager (openbox): a fresh home with
# six rated and labelled photos in Pictures. The Getting Started greeting comes on the first start
# (and not on the second); every control of the bottom bar and the left bumper that can act is
# live and the ones with nothing to open are not; the sort box sorts by rating and reverses it, the
# "R" label keeps only the red photos, the Filter field narrows the grid, the size slider makes the
# cells bigger and the gear opens the preferences. Clicks go where the trace's
# "browse: control NAME X Y W H enabled|disabled" lines say; every step's screen is kept in
# <build>/screenshots/first_start/.
. "$(dirname "$0")/lib.sh"
# The first start itself: the greeting comes.
FIRST_START=1
browse_fresh
SHOTS=$SCREENSHOTS/first_start
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"

# name rating label: two beaches, two cities, two fields; red on beach_1 and city_2.
for row in "beach_1 1 Red" "beach_2 5 -" "city_1 3 Green" "city_2 2 Red" "field_1 4 Blue" "field_2 0 -"; do
  set -- $row
  /usr/bin/convert -size 320x240 "xc:rgb($((${#1} * 20)),$(($2 * 40 + 40)),120)" "$P0/$1.jpg" || fail "no convert"
  label=
  [ "$3" = - ] || label="-XMP-xmp:Label=$3"
  exiftool -q -overwrite_original "-XMP-xmp:Rating=$2" $label "$P0/$1.jpg" || fail "exiftool $1"
done

click_control() {
  browse_control "$1"
  [ "$CSTATE" = enabled ] || fail "the control $1 is not live: $c_line"
  xdotool mousemove --sync "$CX" "$CY" click 1 || fail "xdotool click on $1"
}
# open_popup NAME: clicks the control and waits until one more visible window of the program
# shows (the box's list), so that keys reach the list and not the closed box.
open_popup() {
  op_before=$(windows --onlyvisible --pid "$P" | wc -l)
  click_control "$1"
  uptime_ms
  op_by=$((UPTIME_MS + 20000))
  while [ "$(windows --onlyvisible --pid "$P" | wc -l)" -le "$op_before" ]; do
    uptime_ms
    [ "$UPTIME_MS" -lt "$op_by" ] || fail "the list of $1 did not open"
    sleep 0.05
  done
}

# The greeting is modal and comes inside the launch: the launch ends once it is closed.
start_only
wait_trace "browse: activate end" 120
greeting=$(wait_window 60 --onlyvisible --name '^Getting Started$') || fail "no Getting Started greeting on the first start"
shot 01_greeting
xdotool windowactivate --sync "$greeting" key Escape 2>/dev/null || xdotool windowclose "$greeting"
uptime_ms
gone_by=$((UPTIME_MS + 30000))
while [ -n "$(windows --onlyvisible --name '^Getting Started$')" ]; do
  uptime_ms
  [ "$UPTIME_MS" -lt "$gone_by" ] || fail "the greeting did not close"
  sleep 0.05
done
wait_trace "HMApplication did finish launching end>" 60
wait_trace "browse: first screen complete" 120
wait_trace "browse: preview request" 30
shot 02_first_screen
for name in sort size-slider filter-text label-R label-Y label-G label-B label-P like reject rating-op rating \
  left-arrow right-arrow gear; do
  browse_control "$name"
  [ "$CSTATE" = enabled ] || fail "with no photo open the control $name is not live: $c_line"
done
# Nothing to open behind them here: not offered.
for name in help sync; do
  if grep -qF "browse: control $name " "$T/trace"; then
    browse_control "$name"
    [ "$CSTATE" = disabled ] || fail "the control $name offers what it cannot open: $c_line"
  fi
done
first_cell=$(grep -F "browse: cell 0 " "$T/trace" | head -n 1)
cell_w=$(echo "$first_cell" | awk '{ print $7 }')

# Sort by rating, then the other direction: the first cell goes from one end of the ratings to the other.
sorted=$(count_lines "browse: sorted ")
open_popup sort
xdotool key --delay 80 Home Down Down Down Return
wait_more "$sorted" "browse: sorted 7 "
first=$(last_line "browse: sorted 7 " | sed 's/.*, first //')
shot 03_sorted_by_rating
sorted=$(count_lines "browse: sorted ")
case "$(last_line "browse: sorted 7 ")" in
  *" ascending,"*) other=Descending keys="End" ;;
  *) other=Ascending keys="End Up" ;;
esac
open_popup sort
xdotool key --delay 80 $keys Return
wait_more "$sorted" "browse: sorted 7 "
second=$(last_line "browse: sorted 7 " | sed 's/.*, first //')
shot 04_sorted_reversed
[ "$first" != "$second" ] || fail "the reversed rating order starts with the same photo ($first)"
case "$first $second" in
  *"$P0/field_2.jpg $P0/beach_2.jpg"* | *"$P0/beach_2.jpg $P0/field_2.jpg"*) ;;
  *) fail "the two rating orders start with $first and $second, not the lowest and the highest rated" ;;
esac

# "R": only the two red photos stay, and the count says so.
filled=$(count_lines "browse: grid filled ")
click_control label-R
wait_more "$filled" "browse: grid filled "
until last_line "browse: grid filled " | grep -q "filled 2$"; do
  filled=$(count_lines "browse: grid filled ")
  wait_more "$filled" "browse: grid filled " 30
done
case "$(last_line "browse: options bar")" in
  *" 2 "*) ;;
  *) fail "the count after the red label: $(last_line "browse: options bar")" ;;
esac
shot 05_red_label
filled=$(count_lines "browse: grid filled ")
click_control label-R
wait_more "$filled" "browse: grid filled "

# The Filter field: "city" keeps the two city photos.
click_control filter-text
xdotool type --delay 60 city
uptime_ms
narrow_by=$((UPTIME_MS + 60000))
until last_line "browse: grid filled " | grep -q "filled 2$"; do
  uptime_ms
  [ "$UPTIME_MS" -lt "$narrow_by" ] || fail "the Filter field did not narrow the grid: $(last_line "browse: grid filled ")"
  sleep 0.05
done
shot 06_filter_text
xdotool key ctrl+a BackSpace

# The size slider: pressed at its right end (the slider is drawn inverted, right is bigger), the
# handle moves there: fewer columns, bigger cells.
columns=$(count_lines "browse: grid columns ")
browse_control size-slider
[ "$CSTATE" = enabled ] || fail "the size slider is not live: $c_line"
xdotool mousemove --sync $((CLEFT + CW - 3)) "$CY" mousedown 1 mousemove --sync $((CLEFT + CW - 1)) "$CY" mouseup 1
wait_more "$columns" "browse: grid columns "
bigger=$(last_line "browse: grid columns " | sed 's/.*cell \([0-9]*\)x.*/\1/')
[ -n "$cell_w" ] && [ "$bigger" -gt "$cell_w" ] || fail "the cells did not grow: $cell_w then $bigger"
shot 07_bigger_cells

# The gear: the preferences.
click_control gear
prefs=$(wait_window 60 --onlyvisible --name '^Preferences$') || fail "no Preferences window after the gear"
shot 08_preferences
xdotool windowactivate --sync "$prefs" key Escape 2>/dev/null || xdotool windowclose "$prefs"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ ! -e "$ZELK_HOME/.config/Zelk" ] || fail "the start made $ZELK_HOME/.config/Zelk"

# The second start: no greeting.
start
wait_trace "browse: first screen complete" 120
wait_trace "browse: preview request" 30
shot 09_second_start
[ -z "$(windows --onlyvisible --name '^Getting Started$')" ] || fail "the greeting came again on the second start"
stop TERM
[ "$STATUS" -eq 0 ] || fail "second start: exit status $STATUS"
