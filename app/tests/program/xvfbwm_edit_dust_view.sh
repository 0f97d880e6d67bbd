#!/bin/sh
# Under an X server with a window manager: a grey gradient with a faint dust spot opens in the
# edit module; with the Blemish Brush current its bar's Visualize Dust box shows the preview as
# grey fine contrast ("edit: visualize dust 1"): the spot near black, the gradient about it
# mid-grey; the pan and zoom tool made current turns it off ("edit: visualize dust 0") and the
# photo shows again. The screens are kept as <build>/screenshots/edit_dust_view_{open,on,off}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/dusty.png"
/usr/bin/convert -size 400x600 "gradient:rgb(170,170,170)-rgb(110,110,110)" -rotate 90 \
  -fill "rgb(132,132,132)" -draw "circle 300,200 306,200" -blur 0x2 "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "view: painted generation" 60
sleep 1
photo_rect
set -- $rect
SX=$(($1 + $3 / 2)) SY=$(($2 + $4 / 2))
SPOT="$((SX - 1)) $((SY - 1)) 3 3"
NEAR="$((SX - 1)) $((SY - $4 / 8)) 3 3"
open_spot=$(grey edit_dust_view_open $SPOT) || exit 1
open_near=$(grey edit_dust_view_open $NEAR) || exit 1
echo "spot $open_spot, beside it $open_near"
[ $((open_near - open_spot)) -lt 30 ] || fail "the spot is not faint ($open_spot beside $open_near)"
retouch_pick P2bl 41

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
click_traced "edit: brush bar retouchBrushVisualizeDust"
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
