#!/bin/sh
# Under an X server with a window manager, from a fresh home holding the resize preset category
# "Web Sizes": the program opened with a resize preset file (written by `qvresize preset save
# --file` from a photo's stored settings, as Settings > Export Preset writes them) asks for the
# category it goes to ("Select Category For Imported Resize Presets", the resize categories only);
# the first one offered and OK imports it, the summary says "Imported 1 presets.", and the store
# then holds "Web 1600" with the file's data in Web Sizes. A file named as a resize preset that
# holds other settings is refused: the summary names it ("not a resize preset") and the store
# holds nothing of it. Then the program opened with a single raw preset file (".qvpreset", the
# extension packages share) takes it as a preset, not a package: "Select Category", the first one
# (Looks), and the store holds it in Looks. Screens in
# <build>/screenshots/preset_import/{picker,summary,refused_summary,raw_picker,raw_summary}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh preset_import 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
catalogue_tool
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
SIZES=$("$QP" category add "Web Sizes" --plugin com.tesquali.ktz.resize | uuid_of)
[ -n "$SIZES" ] || fail "qvpresets category add Web Sizes"
LOOKS=$("$QP" category add "Looks" | uuid_of)
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
mkdir -p "$T/outside" || fail "no folder outside the home"
# preset_file FILE UUID NAME USAGE PLUGINS DATA: FILE written as a preset file of the preset NAME
# holding DATA.
preset_file() {
  printf '{"format":"zelk-preset","version":1,"uuid":"%s","name":"%s","usage":%s,"pluginIDs":[%s],"visible":true,"categories":[],"data":"%s"}\n' \
    "$2" "$3" "$4" "$5" "$(printf '%s' "$6" | base64 -w0)" >"$1"
}
# data_sha FILE: the sha256 of the settings data a preset file holds.
data_sha() { tr -d '\n' <"$1" | sed -n 's/.*"data": *"\([^"]*\)".*/\1/p' | base64 -d | sha256sum | cut -d' ' -f1; }
# open_and_import FILE NAME PICKER SHOTS CATEGORY [REFUSED]: the program opened with FILE; the
# category question titled PICKER answered with its first category (screen SHOTSpicker), the
# summary read (SHOTSsummary) and closed; then CATEGORY must hold NAME with
# FILE's data, or with REFUSED (the reason the log gives) nothing named NAME.
open_and_import() {
  oi_want=$(data_sha "$1")
  start_only "$1"
  picker=$(wait_window 120 --onlyvisible --pid "$P" --name "^$3\$") ||
    fail "no category question \"$3\" for $1: $(grep -a 'presets: installed' "$T/trace" | tail -n 1)"
  sleep 0.5
  xdotool windowactivate --sync "$picker" 2>/dev/null
  [ -n "${6:-}" ] || shot "${4}picker" >/dev/null
  trace_mark
  xdotool key Return || fail "xdotool Return on OK"
  if [ -n "${6:-}" ]; then
    wait_trace_after "$MARK" "presets: imported 0 not imported 1" 60
  else
    wait_trace_after "$MARK" "presets: imported 1 not imported 0" 60
  fi
  summary=$(wait_window 60 --onlyvisible --pid "$P" --name '^Preset Import$') || fail "no summary after the import of $1"
  sleep 0.3
  shot "${4}summary" >/dev/null
  xdotool windowactivate --sync "$summary" 2>/dev/null
  xdotool key Return || fail "xdotool Return on the summary"
  wait_trace "HMApplication did finish launching end>" 120
  stop
  listed=$("$QP" preset list "$5" --members)
  if [ -n "${6:-}" ]; then
    grep -aq "Import of preset $2 failed because it is $6" "$(log)" || fail "the log does not say why $2 was refused"
    echo "$listed" | grep -qF "\"name\":\"$2\"" && fail "the refused $2 was stored: $listed"
  else
    echo "$listed" | grep -F "\"name\":\"$2\"" | grep -q "\"sha256\":\"$oi_want\"" ||
      fail "the category does not hold $2 with its data: $listed"
  fi
  echo "preset import: $listed"
}

# A resize preset: the settings of a photo at 200 %, as the resize module exports them; the first
# category offered is one of the resize categories only (Web Sizes).
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QR" set "$P0/p1.jpg" --percent 200 | grep -q '"stored":true' || fail "qvresize set p1"
"$QR" preset save "Web 1600" "$P0/p1.jpg" --file "$T/outside/Web 1600.qvr" >/dev/null || fail "qvresize preset save --file"
open_and_import "$T/outside/Web 1600.qvr" "Web 1600" "Select Category For Imported Resize Presets" "" "$SIZES"
# Named as a resize preset, holding other settings: refused whole, the summary says why.
preset_file "$T/outside/Widths.qvr" 5e0d1c2b-3a4f-4e5d-9c8b-7a6f5e4d3c2b "Widths" 3 '"com.tesquali.ktz.resize"' \
  '<?xml version="1.0"?><plist version="1.0"><dict><key>width</key><integer>1600</integer></dict></plist>'
open_and_import "$T/outside/Widths.qvr" "Widths" "Select Category For Imported Resize Presets" "refused_" "$SIZES" \
  "not a resize preset"
# A single raw preset file, whose extension packages share: imported as a preset, into Looks.
preset_file "$T/outside/Bright.qvpreset" 7a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d "Bright" 2 "" \
  '<?xml version="1.0"?><plist version="1.0"><dict><key>exposure</key><real>1.5</real></dict></plist>'
open_and_import "$T/outside/Bright.qvpreset" "Bright" "Select Category" "raw_" "$LOOKS"
