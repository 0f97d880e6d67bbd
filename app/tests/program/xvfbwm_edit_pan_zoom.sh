#!/bin/sh
# Under an X server with a window manager: a 4000 x 3000 photo opens in the edit module at the
# fit; the View group's pan-and-zoom tool, picked from the tool well, zooms to 100 % where the
# photo is clicked ("tools: zoom z100 1"); the Mask group's Masking Brush made current ("edit: tool
# current 3"), the space bar held and the mouse dragged 200 px to the left moves the painted photo
# by 200 screen pixels and makes no history step (no stroke), and at its release the masking brush
# is current again ("edit: tool current 3"); the zoom bar's next-stop-out button steps to the next stop, its next-stop-in button back.
# The screens are kept as <build>/screenshots/edit_pan_zoom_{fit,zoomed,panned,stepped}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/large.png"
# Coloured squares over a gradient, so that a move of the photo shows.
/usr/bin/convert -size 3000x4000 "gradient:rgb(200,200,200)-rgb(60,60,60)" -rotate 90 \
  -fill "rgb(200,40,40)" -draw "rectangle 400,400 1400,1200" \
  -fill "rgb(40,160,40)" -draw "rectangle 2200,600 3400,1600" \
  -fill "rgb(40,60,200)" -draw "rectangle 1200,1800 2800,2700" "$F" || fail "no convert"
edit_started
set -- $rect
CX=$(($1 + $3 / 2)) CY=$(($2 + $4 / 2))
echo "fit: $rect"
screenshot edit_pan_zoom_fit >/dev/null || exit 1

# well_click CODE: the tool well's button CODE clicked (it must be enabled); MARK before the click.
well_click() {
  wait_trace "edit: tool well $1 " 60
  set -- "$1" $(last_line "edit: tool well $1 " | sed "s/.*edit: tool well $1 //")
  [ "$6" = enabled ] || fail "$1 is $6 in the tool well"
  trace_mark
  xdotool mousemove --sync $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1 || fail "xdotool"
}

# The pan-and-zoom tool from the tool well.
well_click PTpz
wait_trace_after "$MARK" "edit: tool current 9" 30

# A click on the photo: 100 % there.
trace_mark
xdotool mousemove --sync "$CX" "$CY" sleep 0.3 click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: zoom z100 1" 30
# The screens are compared inside the fit's rectangle, which the photo covers at 100 % (the last
# painted line may be the navigator's small copy, and the view traces no paint for the zoom).
zoomed=$rect
echo "zoomed: $zoomed"
# The screen at 100 % once it is drawn for good: two screens half a second apart agree (a busy
# machine may take a while).
set -- $zoomed
zs_deadline=$(($(now_ms) + 30000))
screenshot edit_pan_zoom_zoomed >/dev/null || exit 1
while :; do
  sleep 0.5
  cp "$SCREENSHOTS/edit_pan_zoom_zoomed.png" "$T/zoomed_before.png" || fail "cannot keep the screen"
  screenshot edit_pan_zoom_zoomed >/dev/null || exit 1
  /usr/bin/python3 - "$T/zoomed_before.png" "$SCREENSHOTS/edit_pan_zoom_zoomed.png" "$@" <<'PY' && break
import sys
from PIL import Image, ImageChops
a, b = (Image.open(p).convert("L") for p in sys.argv[1:3])
x, y, w, h = (int(v) for v in sys.argv[3:7])
box = (x, y, x + w, y + h)
diff = ImageChops.difference(a.crop(box), b.crop(box))
sys.exit(0 if max(diff.getextrema()) <= 2 else 1)
PY
  [ "$(now_ms)" -lt "$zs_deadline" ] || fail "the screen at 100 % does not settle"
done

# The Masking Brush from the Mask group's row.
pick_mask_brush

# The space bar held: a drag of 200 px to the left pans, no stroke, no step.
xdotool mousemove --sync "$CX" "$CY" sleep 0.3 || fail "xdotool"
trace_mark
history_before=$(count_lines "edit: history")
xdotool keydown space || fail "xdotool"
wait_trace_after "$MARK" "tools: current P2pa shown" 30
# Held past the keyboard's repeat delay: the repeats keep the hand.
sleep 1.2
xdotool mousedown 1 || fail "xdotool"
i=1
while [ "$i" -le 10 ]; do
  xdotool mousemove --sync $((CX - 20 * i)) "$CY" sleep 0.03 || fail "xdotool"
  i=$((i + 1))
done
xdotool mouseup 1 sleep 0.3 keyup space || fail "xdotool"
wait_trace_after "$MARK" "tools: current PTm2 shown" 30
# The hand given back: the masking brush's number is current again.
wait_trace_after "$MARK" "edit: tool current 3" 30
# At 100 % the photo covers the whole view (its painted rectangle stays): the move is found on the
# screens, rows through the green square's left edge compared before and after (retaken while a
# busy machine is still drawing the view anew).
set -- $zoomed
pz_deadline=$(($(now_ms) + 20000))
while :; do
  screenshot edit_pan_zoom_panned >/dev/null || exit 1
  moved=$(/usr/bin/python3 - "$SCREENSHOTS/edit_pan_zoom_zoomed.png" "$SCREENSHOTS/edit_pan_zoom_panned.png" "$@" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("L") for p in sys.argv[1:3])
x, y, w, h = (int(v) for v in sys.argv[3:7])
best = None
for row in range(y + h // 8, y + h // 2, 16):
    ra = [a.getpixel((i, row)) for i in range(x, x + w)]
    rb = [b.getpixel((i, row)) for i in range(x, x + w)]
    for s in range(0, w // 2):
        d = sum(abs(ra[i + s] - rb[i]) for i in range(0, w - s, 2)) / ((w - s) // 2)
        if best is None or d < best[0]:
            best = (d, s)
print(best[1])
PY
  ) || fail "cannot compare the screens"
  [ "$moved" -ge 180 ] && [ "$moved" -le 220 ] && break
  [ "$(now_ms)" -lt "$pz_deadline" ] || fail "the photo moved by $moved, not 200 +- 20"
  sleep 0.5
done
echo "panned by $moved"
[ "$(count_lines "edit: history")" -eq "$history_before" ] || fail "the pan made a history step"
screenshot edit_pan_zoom_panned >/dev/null || exit 1

# The zoom bar (shown with the pan-and-zoom tool): the next stop out, then in again.
well_click PTpz
wait_trace_after "$MARK" "edit: tool current 9" 30
sleep 0.5
set -- $(last_line "tools: bar PTpz zoomOutStop " | sed 's/.*tools: bar PTpz zoomOutStop //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: zoom zOth 0.6667" 30
set -- $(last_line "tools: bar PTpz zoomInStop " | sed 's/.*tools: bar PTpz zoomInStop //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: zoom z100 1" 30
sleep 1
screenshot edit_pan_zoom_stepped >/dev/null || exit 1
stop
echo "PASS"
