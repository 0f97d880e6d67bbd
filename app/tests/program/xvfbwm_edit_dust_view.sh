#!/bin/sh
# Under an X server with a window manager: a grey gradient with a faint dust spot opens in the
# edit module; with the Blemish Brush current its bar's Visualize Dust box shows the preview as
# grey fine contrast ("edit: visualize dust 1"): the spot near black, the gradient about it
# mid-grey; the pan and zoom tool made current turns it off ("edit: visualize dust 0") and the
# photo shows again. The screens are kept as <build>/screenshots/edit_dust_view_{open,on,off}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_dust_view_open "rgb(132,132,132)" -blur 0x2
[ $((open_near - open_spot)) -lt 30 ] || fail "the spot is not faint ($open_spot beside $open_near)"
retouch_pick P2bl 16

# until NAME BOX below|above LEVEL: retakes NAME until the box is darker (lighter) than LEVEL.
until_grey() {
  ug_deadline=$(($(now_ms) + 30000))
  while :; do
    LEVEL=$(grey "$1" $2 $3 $4 $5) || exit 1
    if [ "$6" = below ]; then [ "$LEVEL" -lt "$7" ] && return 0; else [ "$LEVEL" -gt "$7" ] && return 0; fi
    [ "$(now_ms)" -lt "$ug_deadline" ] || fail "$1: the box $2 $3 $4 $5 stays at $LEVEL, not $6 $7"
    sleep 0.2
  done
}
trace_mark
wait_trace "edit: brush bar P2blVisualizeDust " 30
click_traced "edit: brush bar P2blVisualizeDust"
wait_trace_after "$MARK" "edit: visualize dust 1" 30
until_grey edit_dust_view_on $SPOT below 50
echo "dust view: spot $LEVEL"
until_grey edit_dust_view_on $NEAR above 90
[ "$LEVEL" -lt 170 ] || fail "the smooth gradient is not mid-grey in the dust view ($LEVEL)"
echo "dust view: beside it $LEVEL"

# Another tool: the photo again.
trace_mark
set -- $(grep -a "edit: tool well PTpz " "$T/trace" | tail -n 1)
[ $# -ge 9 ] || fail "no place of pan and zoom in the tool well"
xdotool mousemove --sync $(($6 + $8 / 2)) $(($7 + $9 / 2)) click 1 || fail "xdotool click on pan and zoom"
wait_trace_after "$MARK" "edit: visualize dust 0" 30
until_grey edit_dust_view_off $SPOT above $((open_spot - 6))
[ "$LEVEL" -lt $((open_spot + 6)) ] || fail "the photo does not come back ($LEVEL, was $open_spot)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
