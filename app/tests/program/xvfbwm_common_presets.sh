#!/bin/sh
# Under an X server with a window manager, from a fresh home: the program opened with a raw preset
# file imports it into the category "Looks" ("Select Category", OK, the summary), and the preset is
# then written also into the common presets folder that the other edition reads: "<uuid>.qvpreset",
# a preset file of the same name and data, 0600 in a 0700 folder, under the fresh home. Screens in
# <build>/screenshots/common_presets/{picker,summary}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh common_presets 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
LOOKS=$("$QP" category add "Looks" | sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p')
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
mkdir -p "$T/outside" || fail "no folder outside the home"
UUID=5e0a1b2c-3d4e-4f5a-8b6c-7d8e9f0a1b2c
DATA='<?xml version="1.0"?><plist version="1.0"><dict><key>exposure</key><real>0.5</real></dict></plist>'
printf '{"format":"zelk-preset","version":1,"uuid":"%s","name":"Shared Look","usage":2,"pluginIDs":[],"visible":true,"categories":[],"data":"%s"}\n' \
  "$UUID" "$(printf '%s' "$DATA" | base64 -w0)" >"$T/outside/Shared Look.qvpreset"
want=$(printf '%s' "$DATA" | base64 -w0)

start_only "$T/outside/Shared Look.qvpreset"
picker=$(wait_window 120 --onlyvisible --pid "$P" --name '^Select Category$') || fail "no category question"
sleep 0.5
xdotool windowactivate --sync "$picker" 2>/dev/null
shot picker >/dev/null
trace_mark
xdotool key Return || fail "xdotool Return on OK"
wait_trace_after "$MARK" "presets: imported 1 not imported 0" 60
summary=$(wait_window 60 --onlyvisible --pid "$P" --name '^Preset Import$') || fail "no summary"

# The manager's thread writes it after the save: wait for it (a minute at most).
deadline=$(($(now_ms) + 60000))
common=
while [ -z "$common" ]; do
  common=$(find "$ZELK_HOME" -path "*/Presets/$UUID.qvpreset" -type f 2>/dev/null | head -n 1)
  [ -n "$common" ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no common preset file $UUID.qvpreset under the home: $(find "$ZELK_HOME" -name '*.qvpreset')"
  sleep 0.1
done
sleep 0.3
shot summary >/dev/null
xdotool windowactivate --sync "$summary" 2>/dev/null
xdotool key Return || fail "xdotool Return on the summary"
echo "common presets: $common"
[ "$(stat -c %a "$common")" = 600 ] || fail "the common preset file is $(stat -c %a "$common"), not 600"
[ "$(stat -c %a "$(dirname "$common")")" = 700 ] || fail "the common presets folder is not 700"
grep -qF "\"uuid\": \"$UUID\"" "$common" || grep -qF "\"uuid\":\"$UUID\"" "$common" || fail "the common file names another preset: $(cat "$common")"
grep -qF "Shared Look" "$common" || fail "the common file lost the name"
grep -qF "$want" "$common" || fail "the common file lost the data"
wait_trace "HMApplication did finish launching end>" 120
stop
