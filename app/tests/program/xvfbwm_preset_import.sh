#!/bin/sh
# Under an X server with a window manager, from a fresh home holding the resize preset category
# "Web Sizes": the program opened with a resize preset file asks for the category it goes to
# ("Select Category For Imported Resize Presets", the resize categories only); the first one
# offered and OK imports it, the summary says "Imported 1 presets.", and the
# store then holds "Web 1600" with the file's data in Web Sizes. Then the program opened with a
# single raw preset file (".qvpreset", the extension packages share) takes it as a preset, not a
# package: "Select Category", the first one (Looks), and the store holds it in Looks. Screens in
# <build>/screenshots/preset_import/{picker,summary,raw_picker,raw_summary}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh preset_import 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
SIZES=$("$QP" category add "Web Sizes" --plugin com.tesquali.ktz.resize | uuid_of)
[ -n "$SIZES" ] || fail "qvpresets category add Web Sizes"
LOOKS=$("$QP" category add "Looks" | uuid_of)
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
mkdir -p "$T/outside" || fail "no folder outside the home"
# open_and_import FILE UUID NAME DATA PICKER SHOTS CATEGORY: FILE written as a preset file (the
# preset NAME holding DATA), the program opened with it; the category question titled PICKER
# answered with its first category (screen SHOTS_picker... as given), the summary read (SHOTS
# summary) and closed; then CATEGORY must hold NAME with DATA.
open_and_import() {
  printf '{"format":"zelk-preset","version":1,"uuid":"%s","name":"%s","usage":2,"pluginIDs":[],"visible":true,"categories":[],"data":"%s"}\n' \
    "$2" "$3" "$(printf '%s' "$4" | base64 -w0)" >"$1"
  oi_want=$(printf '%s' "$4" | sha256sum | cut -d' ' -f1)
  start_only "$1"
  picker=$(wait_window 120 --onlyvisible --pid "$P" --name "^$5\$") ||
    fail "no category question \"$5\" for $1: $(grep -a 'presets: installed' "$T/trace" | tail -n 1)"
  sleep 0.5
  xdotool windowactivate --sync "$picker" 2>/dev/null
  shot "${6}picker" >/dev/null
  trace_mark
  xdotool key Return || fail "xdotool Return on OK"
  wait_trace_after "$MARK" "presets: imported 1 not imported 0" 60
  summary=$(wait_window 60 --onlyvisible --pid "$P" --name '^Preset Import$') || fail "no summary after the import of $1"
  sleep 0.3
  shot "${6}summary" >/dev/null
  xdotool windowactivate --sync "$summary" 2>/dev/null
  xdotool key Return || fail "xdotool Return on the summary"
  wait_trace "HMApplication did finish launching end>" 120
  stop
  listed=$("$QP" preset list "$7")
  echo "$listed" | grep -F "\"name\":\"$3\"" | grep -q "\"sha256\":\"$oi_want\"" || fail "the category does not hold $3 with its data: $listed"
  echo "preset import: $listed"
}

# A resize preset: the first category offered is one of the resize categories only (Web Sizes).
open_and_import "$T/outside/Web 1600.qvr" 6f1e2a3b-4c5d-4e6f-8a9b-0c1d2e3f4a5b "Web 1600" \
  '<?xml version="1.0"?><plist version="1.0"><dict><key>width</key><integer>1600</integer></dict></plist>' \
  "Select Category For Imported Resize Presets" "" "$SIZES"
# A single raw preset file, whose extension packages share: imported as a preset, into Looks.
open_and_import "$T/outside/Bright.qvpreset" 7a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d "Bright" \
  '<?xml version="1.0"?><plist version="1.0"><dict><key>exposure</key><real>1.5</real></dict></plist>' \
  "Select Category" "raw_" "$LOOKS"
