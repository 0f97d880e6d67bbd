#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module and a preset
# "Bright" in the preset store. Settings > New Snapshot... asks a name in "Snapshot Name"; "Plain"
# is kept as the target layer's snapshot and listed in the navigator's Snapshots tab, its row's
# context menu offering what can be done with it; its Save Settings... to a name that is a link
# replaces the link, never the file it points to. The preset
# brightens the photo; a double click on "Plain" in the list loads it as one history step ("Load
# Snapshot - Plain") and the photo is plain again; Ctrl+Z gives the preset's look back. Each step's
# screen is kept in <build>/screenshots/edit_snapshots_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_snapshots_start

# A snapshot of the plain photo under a name typed into the name dialog.
edit_pick Settings "New Snapshot..."
wait_window 30 --onlyvisible --pid "$P" --name "Snapshot Name" >/dev/null || fail "no Snapshot Name dialog"
screenshot edit_snapshots_name >/dev/null
xdotool key ctrl+a type Plain || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "edit: snapshots Plain" 30

# The navigator's Snapshots tab lists it.
wait_trace "navigator: tabs " 30
deadline=$(($(now_ms) + 30000))
while :; do
  t_line=$(last_line "navigator: tabs ")
  t_at=$(echo "$t_line" | awk '{ for (i = 4; i <= NF; i += 5) if ($i == "6") { print i + 1; exit } }')
  [ -n "$t_at" ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no Snapshots tab: $t_line"
  sleep 0.1
done
box_centre "$t_line" "$t_at"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "navigator: snapshots 1 " 30
s_line=$(last_line "navigator: snapshots 1 ")
screenshot edit_snapshots_list >/dev/null
# The row's context menu: Apply, Rename..., Update, Delete and Save Settings...
box_centre "$s_line" 5
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 3 || fail "xdotool"
wait_windows_more "$shown" 30
screenshot edit_snapshots_context >/dev/null
# Save Settings... (the menu's last entry) to a name that is a link to someone's file: the link
# itself is replaced by the snapshot's settings, the file it pointed to is left as it was.
printf 'mine' >"$T/kept.txt" && ln -s "$T/kept.txt" "$T/linked.plist" || fail "cannot make the link"
xdotool key Up Return || fail "xdotool"
wait_window 30 --onlyvisible --pid "$P" --name "Save Snapshot Settings" >/dev/null || fail "no save dialog"
xdotool key ctrl+a type "$T/linked.plist" || fail "xdotool"
xdotool key Return || fail "xdotool"
deadline=$(($(now_ms) + 30000))
while [ -L "$T/linked.plist" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || { screenshot edit_snapshots_save_stuck >/dev/null; fail "the link was not replaced"; }
  # The dialog asks before replacing an existing name.
  sleep 1
  [ -L "$T/linked.plist" ] && xdotool key alt+y
done
screenshot edit_snapshots_saved >/dev/null
[ -f "$T/linked.plist" ] && grep -q "plist" "$T/linked.plist" || fail "no settings in place of the link"
[ "$(cat "$T/kept.txt")" = mine ] || fail "the link's target was written: $(head -c 80 "$T/kept.txt")"

edit_pick Settings "Apply Preset"
edit_item "Apply Preset" Bright
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_snapshots_bright 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
BRIGHT=$MEAN

# A double click on the snapshot's row loads it.
box_centre "$s_line" 5
xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: history Load Snapshot - Plain" 30
until_mean edit_snapshots_loaded 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
xdotool key ctrl+z || fail "xdotool"
until_mean edit_snapshots_undo 60 '[ "$MEAN" -gt $((BRIGHT - 5)) ] && [ "$MEAN" -lt $((BRIGHT + 5)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
