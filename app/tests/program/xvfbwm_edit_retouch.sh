#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark dust spot opens in the edit
# module; the Retouch group's Blemish Brush made current ("edit: tool current 41"), a click on the
# spot heals it as one "Blemish Stroke" step (the spot takes the grey around it on the screen),
# Ctrl+Z brings the spot back and Ctrl+Shift+Z takes it away again; the program closed and started
# again on the photo shows it healed. The screens are kept as
# <build>/screenshots/edit_retouch_{open,healed,undone,redone,reopened}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/dusty.png"
/usr/bin/convert -size 400x600 "gradient:rgb(170,170,170)-rgb(110,110,110)" -rotate 90 \
  -fill "rgb(25,25,25)" -draw "circle 300,200 306,200" "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "view: painted generation" 60
sleep 1
photo_rect
set -- $rect
# The spot on the screen, a box on it, and boxes of the gradient beside it (above and below).
SX=$(($1 + $3 / 2)) SY=$(($2 + $4 / 2))
SPOT="$((SX - 1)) $((SY - 1)) 3 3"
NEAR="$((SX - 1)) $((SY - $4 / 8)) 3 3"
open_spot=$(grey edit_retouch_open $SPOT) || exit 1
open_near=$(grey edit_retouch_open $NEAR) || exit 1
echo "spot $open_spot, beside it $open_near"
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"

# The Retouch group's list, its Blemish Brush picked by the keys.
wait_trace "edit: tool well Retouch " 60
set -- $(grep -a "edit: tool well Retouch " "$T/trace" | tail -n 1 | sed 's/.*edit: tool well Retouch //')
[ "$5" = enabled ] || fail "Retouch is $5 in the tool well"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: list shown Retouch " 30
listed=$(last_line "tools: list shown Retouch " | sed 's/.*tools: list shown Retouch //')
echo "listed: $listed"
case "$listed" in *P2bl:enabled*) ;; *) fail "the Blemish Brush is not offered: $listed" ;; esac
downs=0
for entry in $listed; do
  downs=$((downs + 1))
  [ "${entry%%:*}" = P2bl ] && break
done
sleep 0.3
trace_mark
i=0
while [ "$i" -lt "$downs" ]; do
  xdotool key Down || fail "xdotool"
  i=$((i + 1))
done
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: tool current 41" 30

# spot_until NAME below|above LEVEL: retakes NAME until the spot is darker (lighter) than LEVEL.
spot_until() {
  su_deadline=$(($(now_ms) + 30000))
  while :; do
    LEVEL=$(grey "$1" $SPOT) || exit 1
    if [ "$2" = below ]; then [ "$LEVEL" -lt "$3" ] && return 0; else [ "$LEVEL" -gt "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$su_deadline" ] || fail "$1: the spot stays at $LEVEL, not $2 $3"
    sleep 0.2
  done
}
healed_level=$((open_near - 12))
dark_level=$((open_spot + 25))

# A click on the spot: one step, the spot gone.
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_blemish 1 points" 30
wait_trace_after "$MARK" "edit: history Blemish Stroke" 30
spot_until edit_retouch_healed above "$healed_level"
echo "healed: $LEVEL"
[ "$(grep -ac "edit: history Blemish Stroke" "$T/trace")" -eq 1 ] || fail "not one stroke step"

# Undo and redo through the module's history.
xdotool key ctrl+z || fail "xdotool"
spot_until edit_retouch_undone below "$dark_level"
xdotool key ctrl+shift+z || fail "xdotool"
spot_until edit_retouch_redone above "$healed_level"

# Closed (the settings saved) and opened again: still healed.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key alt+F4 || fail "xdotool"
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
spot_until edit_retouch_reopened above "$healed_level"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
