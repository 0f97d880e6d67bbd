#!/bin/sh
# Under an X server with a window manager: preset categories made by qvpresets before the start
# ("Portraits" holding the preset "Warm" and the subcategory "Close-ups", "Style 10", "style 2")
# appear in the browse module's Settings > Apply Preset as submenus in the preset tree's order
# (traced "presets: category DEPTH UUID NAME N" as the menu's category model is read); Portraits'
# submenu lists Warm, then Close-ups. The screen is kept as
# <build>/screenshots/browse_preset_tree/tree.png.
. "$(dirname "$0")/lib.sh"
menus_fresh browse_preset_tree 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
PORTRAITS=$("$QP" category add "Portraits" | uuid_of)
[ -n "$PORTRAITS" ] || fail "qvpresets category add"
"$QP" category add "Close-ups" --parent "$PORTRAITS" >/dev/null || fail "qvpresets subcategory"
"$QP" category add "Style 10" >/dev/null || fail "qvpresets category"
"$QP" category add "style 2" >/dev/null || fail "qvpresets category"
printf '<?xml version="1.0"?><plist version="1.0"><dict/></plist>\n' >"$ZELK_HOME/warm.xml"
"$QP" preset add --category "$PORTRAITS" --name "Warm" --data "$ZELK_HOME/warm.xml" >/dev/null || fail "qvpresets preset"
EXPECTED="0 Portraits 1|1 Close-ups 0|0 style 2 0|0 Style 10 0"
[ "$("$QP" tree | /usr/bin/python3 -c '
import json, sys
print("|".join("%d %s %d" % (r["depth"], r["name"], r["presets"]) for r in map(json.loads, sys.stdin)))')" = "$EXPECTED" ] ||
  fail "qvpresets tree: $("$QP" tree)"

menus_start
trace_mark
# Settings (File, Edit, Album, Photo, Settings) opened from the bar with the keyboard; its last
# entry is Apply Preset, whose first entry is the Portraits submenu.
xdotool key --delay 150 alt Right Right Right Right Down || fail "cannot open the Settings menu"
xdotool key --delay 150 Up Right || fail "cannot open Apply Preset"
wait_trace_after "$MARK" "presets: category model ready 4 categories 1 presets " 30
listed=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "presets: category [0-9]" | head -n 4 |
  sed 's/.*presets: category \([0-9]*\) [^ ]* \(.*\)/\1 \2/' | tr '\n' '|' | sed 's/|$//')
[ "$listed" = "$EXPECTED" ] || fail "the preset tree's rows: $listed"
sleep 0.5
xdotool key --delay 150 Right || fail "cannot open Portraits"
sleep 0.8
screenshot browse_preset_tree/tree >/dev/null
xdotool key Escape Escape Escape || fail "xdotool"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
