#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module; every pane of the
# develop column opened in turn, from the top to the bottom. With all of them open the column
# needs no horizontal scroll bar and no shown control reaches past the column's right edge.
# The same with the Details pane's AI pages shown (the column's narrowest width is its default).
# Screens: <build>/screenshots/develop_column_fit_{top,bottom,ai,both}.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: edit exposureSlider " --size 1500x1000 --fill chart
column_wheel_place
screenshot develop_column_fit_top >/dev/null

# Walks the column down by the wheel, opening each pane whose header shows it closed on the screen.
last=-1
same=0
n=0
while :; do
  grep -a "pane: expand " "$T/trace" | awk '{ k[$4] = $0 } END { for (i in k) print k[i] }' >"$T/expands"
  while read -r line; do
    case $line in
    *closed)
      set -- $line
      if [ "$6" -gt 0 ] && [ "$6" -lt $((screen_h - 40)) ]; then
        box_centre "$line" 5
        xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
        sleep 0.4
      fi
      ;;
    esac
  done <"$T/expands"
  place=$(grep -a "pane: expand " "$T/trace" | tail -n 1)
  if [ "$place" = "$last" ]; then same=$((same + 1)); else same=0; fi
  [ "$same" -ge 3 ] && break
  last=$place
  n=$((n + 1))
  [ "$n" -le 120 ] || fail "the column never reached its bottom"
  xdotool mousemove "$wx" "$wy" click 5 || fail "xdotool wheel"
  sleep 0.25
done
closed=$(grep -a "pane: expand " "$T/trace" | awk '{ k[$4] = $NF } END { for (i in k) if (k[i] == "closed") print i }')
[ -z "$closed" ] || fail "panes left closed: $closed"
sleep 0.5
screenshot develop_column_fit_bottom >/dev/null

# fits WHAT: the column's newest fit line says no scroll bar and every shown control inside.
fits() {
  fit=$(last_line "column: Develop ")
  [ -n "$fit" ] || fail "no trace of the develop column's fit"
  echo "$1: $fit"
  set -- $fit
  # TIME column: Develop viewport W panes W hscroll STATE widest OBJECT RIGHT
  [ "$9" = hidden ] || fail "$1: the develop column shows a horizontal scroll bar ($fit)"
  [ "$5" -ge "$7" ] || fail "$1: the develop column's panes are wider than its view ($fit)"
  [ "${12}" -le "$5" ] || fail "$1: ${11} reaches past the column's right edge ($fit)"
}
fits "every pane open"

# The Details pane's other pages: its AI noise reduction, then both AI methods. The wheel brings
# the method row back into view (the column has been walked past it).
# (A control out of view keeps its last traced place: only a place traced since the last step counts.)
method() {
  n=0
  seen=$(count_lines "pane: button $1 ")
  while :; do
    y=$(last_line "pane: button $1 " | awk '{ print $6 + 0 }')
    [ "$(count_lines "pane: button $1 ")" -gt "$seen" ] && [ "$y" -gt 0 ] && [ "$y" -lt $((screen_h - 80)) ] && break
    n=$((n + 1))
    [ "$n" -le 60 ] || fail "the Details pane's $1 never scrolled into view"
    xdotool mousemove "$wx" "$wy" click 4 || fail "xdotool wheel"
    sleep 0.25
  done
  sleep 0.3
  box_centre "$(last_line "pane: button $1 ")" 5
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  sleep 0.8
}
method highNoiseButton
screenshot develop_column_fit_ai >/dev/null
fits "the AI noise reduction's page"
method highNoiseDeblurButton
screenshot develop_column_fit_both >/dev/null
fits "both AI methods"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
