#!/bin/sh
# Under an X server with a window manager, from a fresh home with the developer switch
# "sync_debug" (group "browse") on and signed in to a stand-in sync account (ZELK_SYNC_ACCOUNT):
# in the Extras Manager's Textures tab a user texture is chosen, its context menu offers "Sync",
# and Sync hands it to the sync service ("extras: synced 1 of 1 items"; the stand-in only records
# it). Screens in <build>/screenshots/extras_sync_menu/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_sync_menu 1
QA=$(dirname "$VINTREL")/../tools/qvassets/qvassets
QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
[ -x "$QA" ] && [ -x "$QS" ] || fail "no qvassets or qvsettings"
/usr/bin/python3 -c "
from PIL import Image
Image.new('RGB', (300, 200), (180, 150, 90)).save('$T/grain.png')" || fail "cannot make the texture"
"$QA" import textures Paper "$T/grain.png" >/dev/null || fail "qvassets import"
values=$("$QS" paths --config)
[ -n "$values" ] || fail "no place for the developer switches"
mkdir -p "$(dirname "$values")" || fail "cannot make $(dirname "$values")"
printf '{"version": 1, "values": {"browse": {"sync_debug": true}}}\n' >"$values"
chmod 600 "$values"
cat >"$T/account.json" <<JSON
{"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13",
 "devices": [{"guid": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "name": "Studio Laptop", "type": "Computer"}],
 "items": []}
JSON
ZELK_SYNC_ACCOUNT="$T/account.json"
export ZELK_SYNC_ACCOUNT

menus_start
extras_manager_tab textures
trace_mark
click_traced "extras: row textures user|Paper"
wait_trace_after "$MARK" "extras: list item textures|grain " 30
trace_mark
set -- $(last_line "extras: list item textures|grain " | sed 's/.*textures|grain //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on grain"
sleep 0.5
xdotool click 3 || fail "xdotool right click on grain"
wait_trace_after "$MARK" "extras: menu textures|Sync " 30
sleep 0.5
shot menu >/dev/null
set -- $(last_line "extras: menu textures|Sync " | sed 's/.*textures|Sync //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Sync"
wait_trace_after "$MARK" "extras: synced 1 of 1 items" 30
shot synced >/dev/null
xdotool windowactivate --sync "$DLG" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
echo "grain handed to the sync service"
