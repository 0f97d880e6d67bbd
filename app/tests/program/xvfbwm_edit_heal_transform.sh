#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a click heals the spot (one "Heal Stroke" step). Ctrl held
# (Alt's stand-in where the window manager takes Alt with the mouse) puts up the frame of the
# heal's source with its grippers; its right side dragged 30 pixels out makes the source one and a
# half times as wide, one "Healing Stroke Change" step, the frame drawn at its new size; its
# turning handle swept a quarter turn clockwise is one more step turned about 90 degrees; the spot
# stays healed. A Ctrl+click inside the frame moves nothing and sets the next stroke's source
# there. The frame's buttons mirror the source and pick it afresh, one step each, the spot still
# healed. Ctrl let go takes the frame away; Ctrl+Z four times gives the source as it was painted
# and once more the spot back. Then the same on the photo turned a quarter (ctrl+], one "Rotate"
# step): the frame drawn and dragged on the screen as on the first, the source kept in the photo's
# own frame (the width on the screen its height there). The screens are kept as
# <build>/screenshots/heal_transform_{open,healed,frame,wide,turned,turned_frame,buttons,mirrored,
# restarted,undone,spot}.png
# and heal_transform_turned_*.png.
. "$(dirname "$0")/lib.sh"

# transform_run ORIENTATION NAME: the whole run on the photo in that orientation (1: the gradient
# as painted), its screens named heal_transform_NAME.
transform_run() {
tr_orientation=$1 tr_name=$2
dusty_in_edit heal_transform_${tr_name}open "rgb(25,25,25)"
if [ "$tr_orientation" = 6 ]; then
  # Turned a quarter clockwise (ctrl+]): the spot still in the middle, the gradient now down the
  # screen, so the grey beside the spot is taken to its left.
  trace_mark
  xdotool key ctrl+bracketright || fail "xdotool"
  wait_trace_after "$MARK" "edit: history Rotate" 30
  # The photo's place painted since, the largest, and the view's: the navigator's overview paints
  # the turned photo too, often first, at a small fraction of the view's area.
  set -- $rect
  tr_area=$(($3 * $4))
  tr_deadline=$(($(now_ms) + 30000))
  while :; do
    rect=$(tail -n +"$MARK" "$T/trace" | grep -a "view: painted generation" | sed 's/.* rect //' |
      awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
    [ -n "$rect" ] && set -- $rect && [ "$4" -gt "$3" ] && [ $(($3 * $4 * 4)) -gt "$tr_area" ] && break
    [ "$(now_ms)" -lt "$tr_deadline" ] || fail "the photo is not shown turned ($rect)"
    sleep 0.2
  done
  sleep 1
  SX=$(($1 + $3 / 2)) SY=$(($2 + $4 / 2))
  SPOT="$((SX - 1)) $((SY - 1)) 3 3"
  NEAR="$((SX - $3 / 8)) $((SY - 1)) 3 3"
  open_spot=$(grey heal_transform_${tr_name}open $SPOT) || exit 1
  open_near=$(grey heal_transform_${tr_name}open $NEAR) || exit 1
  echo "turned: spot $open_spot, beside it $open_near"
fi
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"
retouch_pick P2he 26
retouch_size P2he 40

trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_heal 1 points" 30
wait_trace_after "$MARK" "edit: history Heal Stroke" 30
until_spot heal_transform_${tr_name}healed near
echo "healed: $LEVEL"

# The source the heal picked, on the screen (the photo is 600 pixels on its long side, shown $W
# long), and its frame: the brush's 40 screen pixels and a photo pixel of margin each way.
set -- $rect
W=$3
[ "$4" -gt "$3" ] && W=$4
line=$(last_line "edit: retouch retouch_heal 1 points")
DX=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\1/')
DY=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\2/')
# The offset is kept in the photo's own frame: on the screen it is that frame's axes put back
# (the orientation's map, transposed).
case $tr_orientation in
  2) tr_m="-1 0 0 1" ;; 3) tr_m="-1 0 0 -1" ;; 4) tr_m="1 0 0 -1" ;; 5) tr_m="0 1 1 0" ;;
  6) tr_m="0 1 -1 0" ;; 7) tr_m="0 -1 -1 0" ;; 8) tr_m="0 -1 1 0" ;; *) tr_m="1 0 0 1" ;;
esac
set -- $tr_m
tr_dx=$(awk -v a="$1" -v c="$3" -v x="$DX" -v y="$DY" 'BEGIN { print a * x + c * y }')
DY=$(awk -v b="$2" -v d="$4" -v x="$DX" -v y="$DY" 'BEGIN { print b * x + d * y }')
DX=$tr_dx
case $tr_orientation in 5 | 6 | 7 | 8) tr_swapped=1 ;; *) tr_swapped= ;; esac
case $tr_orientation in 2 | 4 | 5 | 7) tr_mirrored=1 ;; *) tr_mirrored= ;; esac
FX=$(awk -v s="$SX" -v d="$DX" -v w="$W" 'BEGIN { printf "%d", s + d * w / 600 }')
FY=$(awk -v s="$SY" -v d="$DY" -v w="$W" 'BEGIN { printf "%d", s + d * w / 600 }')
HALF=$(awk -v w="$W" 'BEGIN { printf "%d", 20 + w / 600 }')
echo "source at $FX $FY, frame half side $HALF"

# white_at X Y: how many of the screen's pixels within 3 of X Y are near white (a gripper's fill).
white_at() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x, y = int(sys.argv[2]), int(sys.argv[3])
print(sum(1 for px in range(x - 3, x + 4) for py in range(y - 3, y + 4) if min(shot.getpixel((px, py))) > 235))' "$1" "$2" "$3"
}

# Ctrl held over the photo: the frame is up, its right gripper beside the source.
xdotool mousemove --sync $((FX - HALF - 60)) "$FY" || fail "xdotool"
trace_mark
xdotool keydown ctrl || fail "xdotool"
xdotool mousemove --sync $((FX - HALF - 61)) "$FY" || fail "xdotool"
wait_trace_after "$MARK" "edit: heal transform mode on" 30
sleep 0.5
frame=$(screenshot heal_transform_${tr_name}frame)
[ "$(white_at "$frame" $((FX + HALF)) "$FY")" -gt 10 ] || fail "no right gripper at $((FX + HALF)) $FY"
[ "$(white_at "$frame" "$FX" $((FY - HALF - 24)))" -gt 6 ] || fail "no turning handle above the frame"

# drag X0 Y0 X1 Y1 [XM YM]: a press at X0 Y0, eight moves to X1 Y1 (through XM YM when given, on a
# quarter circle about the source), the release; Ctrl held throughout.
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1 || fail "xdotool"
  for step in 1 2 3 4 5 6 7 8; do
    if [ $# -gt 4 ]; then
      to=$(awk -v s="$step" -v cx="$FX" -v cy="$FY" -v x0="$1" -v y0="$2" 'BEGIN {
        a = s * 3.14159265 / 16; dx = x0 - cx; dy = y0 - cy
        printf "%d %d", cx + dx * cos(a) - dy * sin(a), cy + dx * sin(a) + dy * cos(a) }')
    else
      to="$(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))"
    fi
    xdotool mousemove --sync $to || fail "xdotool"
    sleep 0.05
  done
  xdotool mouseup 1 || fail "xdotool"
}

trace_mark
drag $((FX + HALF)) "$FY" $((FX + HALF + 30)) "$FY"
wait_trace_after "$MARK" "edit: heal transform right" 30
wait_trace_after "$MARK" "edit: heal transformed " 30
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
wide=$(last_line "edit: heal transformed ")
echo "$wide"
echo "$wide" | grep -q "pushed" || fail "the resize made no step"
SCALE=$(echo "$wide" | sed 's/.*transformed \([0-9.]*\) \([0-9.]*\) \([-0-9.]*\).*/\1 \2 \3/')
set -- $SCALE
# Wider on the screen is taller in the frame of a photo turned a quarter.
[ -n "$tr_swapped" ] && set -- "$2" "$1" "$3"
awk -v x="$1" -v w="$W" -v h="$HALF" 'BEGIN { want = 1 + 30 / (2 * h); exit !(x > want - 0.08 && x < want + 0.08) }' ||
  fail "the source is $1 times as wide, not about $(awk -v h="$HALF" 'BEGIN { print 1 + 30 / (2 * h) }')"
[ "$2" = "1.000" ] || fail "its height changed too ($2)"
sleep 0.5
# The frame at its new size: the right side 15 pixels further out (its middle moved half the drag).
wide_shot=$(screenshot heal_transform_${tr_name}wide)
[ "$(white_at "$wide_shot" $((FX + HALF + 30)) "$FY")" -gt 10 ] || fail "the right gripper is not where it was dragged"
until_spot heal_transform_${tr_name}wide near
echo "wide: $LEVEL"

# The turning handle (above the frame's middle, now 15 pixels right of the source) swept a quarter.
FX=$((FX + 15))
trace_mark
drag "$FX" $((FY - HALF - 24)) 0 0 arc arc
wait_trace_after "$MARK" "edit: heal transform rotate" 30
wait_trace_after "$MARK" "edit: heal transformed " 30
turned=$(last_line "edit: heal transformed ")
echo "$turned"
echo "$turned" | grep -q "pushed" || fail "the turn made no step"
ANGLE=$(echo "$turned" | sed 's/.*transformed [0-9.]* [0-9.]* \([-0-9.]*\).*/\1/')
# Clockwise on the screen is anticlockwise in the frame of a mirrored photo.
[ -n "$tr_mirrored" ] && ANGLE=$(awk -v a="$ANGLE" 'BEGIN { print -a }')
awk -v a="$ANGLE" 'BEGIN { exit !(a > 80 && a < 100) }' || fail "turned $ANGLE degrees on the screen, not about 90"
[ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq 2 ] || fail "not one step a drag"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "a drag painted a stroke"
sleep 0.5
until_spot heal_transform_${tr_name}turned near
echo "turned: $LEVEL"
# The frame turned on the screen as dragged: its top gripper now on the right of its middle.
[ "$(white_at "$(screenshot heal_transform_${tr_name}turned_frame)" $((FX + HALF)) "$FY")" -gt 10 ] ||
  fail "no top gripper right of the frame's middle after the turn"

# A Ctrl+click inside the frame moves nothing: it sets the next stroke's source there.
trace_mark
xdotool mousemove --sync "$FX" $((FY + 5)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch source " 30
sleep 0.5
[ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq 2 ] || fail "the click inside the frame made a step"
[ "$(grep -ac "edit: heal transformed " "$T/trace")" -eq 2 ] || fail "the click inside the frame changed the heal"

# The frame's buttons, beyond the side of the frame away from the heal's destination, upright:
# mirror left to right, then pick afresh, one step each, the spot still healed. Their places on the
# screen are in the trace ("edit: heal frame buttons", three pairs).
frame_button() {
  fb_at=$(last_line "edit: heal frame buttons" | awk -v i="$1" '{ n = NF - 6 + 2 * i - 1; print $n, $(n + 1) }')
  [ -n "$fb_at" ] || fail "no places of the frame's buttons in the trace"
  trace_mark
  xdotool mousemove --sync $fb_at click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: heal transform $2" 30
  wait_trace_after "$MARK" "edit: heal $3 pushed" 30
  wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
  [ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq "$4" ] || fail "the $2 button made not one step"
}
screenshot heal_transform_${tr_name}buttons >/dev/null
frame_button 1 flip-horizontal "flipped horizontal" 3
until_spot heal_transform_${tr_name}mirrored near
echo "mirrored: $LEVEL"
frame_button 3 restart restarted 4
until_spot heal_transform_${tr_name}restarted near
echo "restarted: $LEVEL"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "a frame button painted a stroke"

# Ctrl let go: the frame goes.
trace_mark
xdotool keyup ctrl || fail "xdotool"
xdotool mousemove --sync $((SX - 400)) "$SY" || fail "xdotool"
wait_trace_after "$MARK" "edit: heal transform mode off" 30

# Four times back: the source as painted, still healed; once more: the spot.
for undo in 1 2 3 4; do
  trace_mark
  xdotool key ctrl+z || fail "xdotool"
  wait_trace_after "$MARK" "edit: undo Healing Stroke Change" 30
done
until_spot heal_transform_${tr_name}undone near
xdotool key ctrl+z || fail "xdotool"
until_spot heal_transform_${tr_name}spot dark
echo "spot back: $LEVEL"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
cleanup
}

transform_run 1 ""
transform_run 6 turned_
exit 0
