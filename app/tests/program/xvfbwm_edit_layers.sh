#!/bin/sh
# Under an X server with a window manager: a layered file opened in the edit module lists its
# three layers in the layers panel, top first (qvstack compose writes layers.psd: a grey base, a
# red layer in multiply, a blue layer in screen at 50 %). The duplicate button adds a fourth
# layer as one "Duplicate Layer" step and the history list's first row takes it away; a drag of the top pane's header
# to the bottom moves its layer ("Move Layer"); the top pane's blend combo sets the mode with one
# step, a click on the opacity slider sets the selected layer's opacity with one step, the delete
# button removes the target layer; going back in the history brings each back. The screens are kept as
# <build>/screenshots/edit_layers_{open,warning,duplicated,history,changed}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
for c in gray red blue; do /usr/bin/convert -size 600x400 "xc:$c" "$T/$c.png" || fail "no convert"; done
F="$T/layers.psd"
"$QV" compose --size 600x400 --layer "$T/gray.png" --layer "$T/red.png:mode=multiply" \
  --layer "$T/blue.png:mode=screen:opacity=50" --depth 8 --out "$F" >/dev/null || fail "qvstack compose"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "edit: layers Layer 3:Screen:50:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target 0" 60
# wait_places: waits until the places of the newest layers line are traced (the program traces
# them once the layouts that line asked for are done, and closes them with "places end"): a
# layers line alone may still come with the places of the layers before it, where a pane more
# or less stood each pane elsewhere.
wait_places() {
  wp_deadline=$(($(now_ms) + 30000))
  until grep -aE "^[0-9]+ edit: (layers |layer places end)" "$T/trace" | tail -n 1 | grep -q "places end"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before it traced the layers' places"
    [ "$(now_ms)" -lt "$wp_deadline" ] || fail "the layers' places were not traced in time"
    sleep 0.05
  done
}
wait_places
sleep 0.5
screenshot edit_layers_open >/dev/null

# place WHAT: sets X Y to the middle of the traced place "edit: layer WHAT x y w h" (the newest).
# Read right before the pointer goes there, after wait_places.
place() {
  line=$(grep -aE "^[0-9]+ edit: layer $1 " "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no place of $1 in the trace"
  set -- $(echo "$line" | sed "s/.*edit: layer $1 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
  W=$3
  PX=$1
  PY=$2
}
click_at() { xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool"; }
# The navigator's tabs row as traced (the edit module's menu bar above it moves it down): the
# History tab and the list's first row lie at fixed distances from it (the screen is 1920 x 1080,
# the window maximised by the window manager; measured with the row's middle at y 62).
wait_trace "navigator: tabs " 30
tabs_y=$(last_line "navigator: tabs " | awk '{ for (i = 1; i <= NF; ++i) if ($i == "navigator:") { print $(i + 4) + int($(i + 6) / 2); exit } }')
[ -n "$tabs_y" ] || fail "no navigator tabs in the trace"
DY=$((tabs_y - 62))
# undo_all: a click on the history list's first row (under the navigator's History tab), then a
# wait for the layers of the photo as it was opened: a new line of them, not the one of the first
# show.
undo_all() {
  trace_mark
  xdotool mousemove --sync 1516 $((86 + DY)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: layers Layer 3:Screen:50:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target" 30
}

# Duplicate, then undo with the keyboard.
place "button duplicateLayerButton"
click_at "$X" "$Y"
# A Photoshop file becomes a layered photo of its own: the one-time warning is answered with
# "Add Layer" (its default button), once the box is shown.
wait_window 30 --onlyvisible --pid "$P" --name '^Creating Layered Photo$' >/dev/null || fail "no warning before the first layer"
screenshot edit_layers_warning >/dev/null
xdotool key Return || fail "xdotool"
wait_trace "edit: history Duplicate Layer" 30
wait_trace "edit: layers Layer 3 copy:Screen:50:1|Layer 3:Screen:50:1|Layer 2:Multiply:100:1|Layer 1:Normal:100:1" 30
sleep 0.3
screenshot edit_layers_duplicated >/dev/null
# Undo through the history list beside the navigator: its first row is the state before any step.
xdotool mousemove 1656 $((62 + DY)) click 1 || fail "xdotool"
sleep 0.5
screenshot edit_layers_history >/dev/null
undo_all

# The top pane's header dragged below the bottom pane: blue goes to the bottom. The panes stand
# lower than with the duplicate (the section keeps its foot at the column's), so the places of
# three panes are waited for.
wait_places
place "pane 2"
bottom=$((PY + $(echo "$line" | awk '{ print $NF }') - 2))
place "pane 0"
xdotool mousemove --sync $((PX + 8)) $((PY + 8)) mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((PX + 8)) $((PY + 8 + (bottom - PY) * step / 6)) || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace "edit: history Move Layer" 30
wait_trace "edit: layers Layer 2:Multiply:100:1|Layer 1:Normal:100:1|Layer 3:Screen:50:1" 30
undo_all

# The top pane's blend mode: the combo's list, once shown, then the entry below (Screen -> Overlay).
wait_places
place "mode 0"
shown=$(windows_shown)
click_at "$X" "$Y"
wait_windows_more "$shown"
xdotool key Down Return || fail "xdotool"
wait_trace "edit: history Layer Blend Mode" 30
wait_trace "edit: layers Layer 3:Overlay:50:1|" 30

# The opacity slider of the selected (top) layer: a click near its left end lowers it.
wait_places
place "opacity"
trace_mark
click_at $((PX + W / 3)) "$Y"
wait_trace_after "$MARK" "edit: history Layer Opacity" 30
wait_trace_after "$MARK" "edit: layers Layer 3:Overlay:" 30
sleep 0.5
screenshot edit_layers_changed >/dev/null
grep -aE "^[0-9]+ edit: layers " "$T/trace" | tail -n 1 | grep -q "edit: layers Layer 3:Overlay:50:1|" &&
  fail "the opacity click did not change the top layer's opacity"

# Delete the target (top) layer; two undos give back the mode and the layer.
wait_places
place "button deleteLayerButton"
click_at "$X" "$Y"
wait_trace "edit: history Delete Layer" 30
wait_trace "edit: layers Layer 2:Multiply:100:1|Layer 1:Normal:100:1 target" 30
undo_all
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
