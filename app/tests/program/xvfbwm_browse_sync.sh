#!/bin/sh
# Under an X server with a window manager, signed in to a stand-in sync account (ZELK_SYNC_ACCOUNT
# names its description): the tool well's sync shortcut opens the devices overview, one cell per
# other device ("Studio Laptop", and the nameless one by its GUID); a double click on "Studio
# Laptop" lists the roots it publishes ("Trip", "Best"), one on "Trip" its folder "Day 1", with the
# breadcrumbs naming the service, the device and the folder; the Cloud Sync pane lists the device
# and its published folder, each opening on a click; the drives shortcut opens "Drives".
# Signed out the tool well has no sync shortcut. Screens in <build>/screenshots/browse_sync_*.png.
. "$(dirname "$0")/lib.sh"
SERVICE="Zelk Cloud Sync"
NAMELESS=2d8f4e3a-7b5c-4ea0-9f93-4c6d8e0a2b35

# wait_cell NAME: sets X Y to the centre of the newest traced grid cell named NAME (a folder of
# the sync service has no path: the trace names it).
wait_cell() {
  wc_deadline=$(($(now_ms) + 60000))
  while :; do
    wc_line=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ $1\$" "$T/trace" | tail -n 1)
    [ -z "$wc_line" ] || break
    kill -0 "$P" 2>/dev/null || fail "the program ended before a cell of $1"
    [ "$(now_ms)" -lt "$wc_deadline" ] || fail "no cell of $1 in the trace"
    sleep 0.05
  done
  box_centre "$wc_line" 5
}

# open_cell NAME CRUMBS: a double click on NAME's cell; waits for the breadcrumbs CRUMBS.
open_cell() {
  wait_cell "$1"
  xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
  wait_trace "browse: crumbs $2" 60
}

browse_fresh
seen_greeting
coloured_photos "$P0" 2 160x120

# Signed out: no sync shortcut.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_trace "browse: tool well Advanced Search " 60
! grep -qF "browse: tool well $SERVICE " "$T/trace" || fail "a sync shortcut while signed out"
stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

cat >"$T/account.json" <<JSON
{"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13",
 "devices": [{"guid": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "name": "Studio Laptop", "type": "Computer"},
             {"guid": "$NAMELESS", "name": "", "type": "Mobile"}],
 "items": [{"id": "trip", "type": "folder", "name": "Trip", "device": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "root": true, "state": 4},
           {"id": "day1", "type": "folder", "name": "Day 1", "device": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "parent": "trip"},
           {"id": "best", "type": "album", "name": "Best", "device": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "root": true},
           {"id": "scans", "type": "folder", "name": "Scans", "device": "$NAMELESS", "root": true},
           {"id": "mine", "type": "folder", "name": "Mine", "device": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13", "root": true}]}
JSON
ZELK_SYNC_ACCOUNT="$T/account.json"
export ZELK_SYNC_ACCOUNT
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: tool well $SERVICE " 60
line=$(grep -F "browse: tool well $SERVICE " "$T/trace" | tail -n 1)
set -- ${line#*"browse: tool well $SERVICE "}
[ "$5" = enabled ] || fail "the sync shortcut is $5"
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace "browse: location 8 " 60
wait_trace "browse: crumbs $SERVICE" 60
wait_cell "Studio Laptop"
wait_cell "$NAMELESS"
! grep -qE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ (Mine|Trip|Scans)\$" "$T/trace" ||
  fail "the overview lists a root, not only devices"
sleep 0.5
screenshot browse_sync_devices >/dev/null

open_cell "Studio Laptop" "$SERVICE > Studio Laptop"
wait_trace "browse: location 10 " 60
wait_cell Trip
wait_cell Best
sleep 0.5
screenshot browse_sync_device >/dev/null

open_cell Trip "$SERVICE > Studio Laptop > Trip"
wait_trace "browse: location 9 " 60
wait_cell "Day 1"
sleep 0.5
screenshot browse_sync_folder >/dev/null

# The Cloud Sync pane lists the device with its published folder; a click on the device's row
# opens the device, one on the folder's row the folder as the device's.
wait_row cloudsync "Studio Laptop" 60
wait_row cloudsync Trip 60
! grep -F "sources: row cloudsync " "$T/trace" | grep -qE " (Mine|Best)\$" || fail "the pane lists this machine's folder or an album"
source_row cloudsync "Studio Laptop"
n=$(count_lines "browse: location 10 ")
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_more "$n" "browse: location 10 " 60
source_row cloudsync Trip
n=$(count_lines "browse: location 9 ")
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_more "$n" "browse: location 9 " 60
case "$(last_line "browse: crumbs ")" in
  *"browse: crumbs $SERVICE > Studio Laptop > Trip") ;;
  *) fail "the pane's folder did not open as the device's: $(last_line "browse: crumbs ")" ;;
esac
sleep 0.5
screenshot browse_sync_pane_folder >/dev/null

# The drives overview's shortcut opens it (the home folder is one of its cells).
line=$(grep -F "browse: tool well See your local drives " "$T/trace" | tail -n 1)
set -- ${line#*"browse: tool well See your local drives "}
[ "$5" = enabled ] || fail "the drives shortcut is $5"
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace "browse: location 6 " 60
wait_trace "browse: crumbs Drives" 60
wait_cell "$ZELK_HOME"
sleep 0.5
screenshot browse_sync_drives >/dev/null

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS"
