#!/bin/sh
# Under an X server with a window manager: a plain raw in the edit module brightened by the stored
# preset "Bright", the one cell of the Presets tab. Settings > Create Preset... "Mine" puts a second cell in
# the tab at once (its picture asked for two presets, the tab not left), Ctrl+Z ("Save Preset
# 'Mine'" undone) takes the cell away at once, and a hover over the tab after it asks no preset
# that is gone. The screens are kept as <build>/screenshots/edit_preset_cell_follows_{saved,undone}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_preset_cell_follows_start
wait_trace "edit: preset cell bright-preset pictured " 60
# Settings to keep: the photo brightened by Bright.
apply_bright

trace_mark
edit_pick Settings "Create Preset..."
wait_window 30 --onlyvisible --pid "$P" --name "Create Preset" >/dev/null || fail "no Create Preset form"
xdotool type Mine || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: history Save Preset 'Mine'" 30
wait_trace_after "$MARK" " of 2 prepared in " 30
sleep 0.5
screenshot edit_preset_cell_follows_saved >/dev/null

trace_mark
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" " of 1 prepared in " 30
sleep 0.5
screenshot edit_preset_cell_follows_undone >/dev/null
# A hover over the Bright cell and below it, where Mine stood.
set -- $(last_line "edit: preset cell bright-preset pictured " | sed 's/.* pictured //')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) || fail "xdotool"
sleep 0.3
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 + $4 / 2)) || fail "xdotool"
sleep 0.5
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -a "Event (1005)" "$(log)" | grep -qE "PCUndoCmdApplyPreset|PCControllerPresetPreview|PCPresetThumbnails" &&
  fail "a preset that is gone was asked for: $(grep -a 'Event (1005)' "$(log)" | head -n 3)"
echo "ok"
