#!/bin/sh
# Under an X server with a window manager: what the layers panel changes is saved with a layered
# photo. A PSD of three layers (qvstack compose: a grey base, a red layer in multiply, a blue layer
# in screen at 50 %) opened from the grid; the top layer's opacity typed to 40 in the panel's
# number field; the program quit with the window manager's close (Alt+F4), the one-time notice
# answered; the save made layers.qvphoto beside the PSD, and a new start on it lists the top layer
# at 40; there, opened as a single image, the top layer set to 60 and the program closed, a third
# start lists it at 60. The screens are kept as
# <build>/screenshots/edit_layer_save/{01_set,02_notice,03_reopened,04_single_image_kept}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/edit_layer_save
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
for c in gray red blue; do /usr/bin/convert -size 600x400 "xc:$c" "$T/$c.png" || fail "no convert"; done
"$QV" compose --size 600x400 --layer "$T/gray.png" --layer "$T/red.png:mode=multiply" \
  --layer "$T/blue.png:mode=screen:opacity=50" --depth 8 --out "$P0/layers.psd" >/dev/null || fail "qvstack compose"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"

# wait_places: waits until the places of the newest layers line are traced (closed by "layer
# places end").
wait_places() {
  wp_deadline=$(($(now_ms) + 30000))
  until grep -aE "^[0-9]+ edit: (layers |layer places end)" "$T/trace" | tail -n 1 | grep -q "places end"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before it traced the layers' places"
    [ "$(now_ms)" -lt "$wp_deadline" ] || fail "the layers' places were not traced in time"
    sleep 0.05
  done
}
OPENED="edit: layers Layer 3:Screen:50:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target 0"
SET="edit: layers Layer 3:Screen:40:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target 0"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
grid_cell layers.psd
xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: document shown" 180
wait_trace "$OPENED" 60
wait_places

# The opacity row's number field stands at its right end: the value typed there is the selected
# (top) layer's opacity, one step.
line=$(grep -aE "^[0-9]+ edit: layer opacity " "$T/trace" | tail -n 1)
[ -n "$line" ] || fail "no place of the opacity row in the trace"
set -- $(echo "$line" | sed "s/.*edit: layer opacity //")
xdotool mousemove --sync $(($1 + $3 - 20)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
xdotool key ctrl+a type 40 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "edit: history Layer Opacity" 30
wait_trace "$SET" 30
wait_places
sleep 0.5
screenshot edit_layer_save/01_set >/dev/null

# Quit through the window manager's close; a PSD of layers becomes a layered photo of its own,
# after the one-time notice, answered with its button.
for w in $win; do xdotool windowactivate --sync "$w" 2>/dev/null && break; done
xdotool key alt+F4 || fail "xdotool"
wait_window 60 --onlyvisible --pid "$P" --name '^Creating Layered Photo$' >/dev/null || fail "no notice before the layered save"
sleep 0.3
screenshot edit_layer_save/02_notice >/dev/null
xdotool key Return || fail "xdotool"
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close"
[ -s "$P0/layers.qvphoto" ] || fail "no layers.qvphoto beside the PSD: $(ls "$P0")"

# A new start on the saved file: the top layer at 40, the others as they were.
start --PLUGIN=com.tesquali.ktz.processplugin "$P0/layers.qvphoto"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "$SET" 60
wait_places
sleep 0.5
screenshot edit_layer_save/03_reopened >/dev/null

# A file handed to the program opens in single-image mode: what the panel changes there is kept
# too. The top layer set to 60 in the reopened layered photo, the program closed, a third start
# lists it at 60.
SET60="edit: layers Layer 3:Screen:60:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target 0"
line=$(grep -aE "^[0-9]+ edit: layer opacity " "$T/trace" | tail -n 1)
[ -n "$line" ] || fail "no place of the opacity row in the reopened photo"
set -- $(echo "$line" | sed "s/.*edit: layer opacity //")
xdotool mousemove --sync $(($1 + $3 - 20)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
xdotool key ctrl+a type 60 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "$SET60" 30
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
for w in $win; do xdotool windowactivate --sync "$w" 2>/dev/null && break; done
xdotool key alt+F4 || fail "xdotool"
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the second close"
start --PLUGIN=com.tesquali.ktz.processplugin "$P0/layers.qvphoto"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "$SET60" 60 || fail "the change made in single-image mode was not kept"
wait_places
sleep 0.5
screenshot edit_layer_save/04_single_image_kept >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo ok
