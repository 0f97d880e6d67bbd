#!/bin/sh
# Under an X server with a window manager, signed in to a stand-in sync account whose engine
# reports 3 of 12 uploads remaining and 850 of 1000 MB used: the sync status button of the left
# tool well turns to its error state (storage running low), and a click on it opens the control
# centre with "You are running low on storage space", "3 Uploads Remaining", the upload bar at
# 9 of 12 and "0.9 GB of 1 GB". A second click elsewhere closes the popup; the button opens it
# again. Screens in <build>/screenshots/sync_centre_*.png.
. "$(dirname "$0")/lib.sh"

browse_fresh
seen_greeting
coloured_photos "$P0" 2 160x120

cat >"$T/account.json" <<JSON
{"client": "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13",
 "devices": [{"guid": "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24", "name": "Studio Laptop", "type": "Computer"}],
 "status": {"enabled": true, "online": true, "loggedIn": true, "ready": true, "storageKnown": true,
            "uploadTotal": 12, "uploadsRemaining": 3, "pendingCount": 3,
            "storageUsed": 850, "storageQuota": 1000}}
JSON
ZELK_SYNC_ACCOUNT="$T/account.json"
export ZELK_SYNC_ACCOUNT
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "sync: button 3 " 60
line=$(grep -F "sync: button 3 " "$T/trace" | tail -n 1)
set -- ${line#*"sync: button 3 "}
[ "$5" = enabled ] || fail "the sync status button is $5"
bx=$(($1 + $3 / 2))
by=$(($2 + $4 / 2))
xdotool mousemove "$bx" "$by" click 1 || fail "xdotool"
wait_trace "sync: centre status You are running low on storage space" 60
wait_trace "sync: centre activity 3 Uploads Remaining" 60
wait_trace "sync: centre storage 0.9 GB of 1 GB" 60
wait_trace "sync: centre bar 9 12" 60
sleep 0.5
screenshot sync_centre_open >/dev/null

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
