#!/bin/sh
# Under an X server with a window manager, from a fresh home: a preset category "Journeys" (with
# the sub-category "Night", three presets, one of them framed by a user border) is exported from
# another home with `qvpresets export-category` as Journeys/Journeys.QVPreset. A hostile package
# (escaping names, a link, an absolute path) installed with `qvpresets install` writes nothing
# outside the user's extras and names each refused entry. The program, opened with the package,
# asks to install it; Yes installs it and the report says what came in; the Presets tab's tree
# then lists Journeys with Night, Journeys chosen lists Framed and Sunny, and after the program ends the store holds the three presets
# with the same names and data as the other home, the border byte for byte. Screens in
# <build>/screenshots/preset_package/{question,report,presets}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh preset_package 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
QA=$(dirname "$VINTREL")/../tools/qvassets/qvassets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
[ -x "$QA" ] || fail "no $QA (build qvassets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
OUT="$T/outside"
A="$T/homeA"
mkdir -p "$OUT" "$A" || fail "no folders outside the home"

# The other home: a user border, two categories, three presets (Framed names the border).
made_picture "$OUT/thin.png" -size 600x400 xc:none -fill '#204060' -draw "rectangle 0,0 599,29" \
  -draw "rectangle 0,370 599,399" || fail "no thin.png"
ZELK_HOME="$A" "$QA" import borders "Mine" "$OUT/thin.png" >/dev/null || fail "qvassets import in the other home"
JOURNEYS=$(ZELK_HOME="$A" "$QP" category add "Journeys" | uuid_of)
[ -n "$JOURNEYS" ] || fail "qvpresets category add Journeys"
NIGHT=$(ZELK_HOME="$A" "$QP" category add "Night" --parent "$JOURNEYS" | uuid_of)
[ -n "$NIGHT" ] || fail "qvpresets category add Night"
archive() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>QVStackArchiveVersion</key><integer>1</integer><key>kind</key><string>stack</string><key>items</key><array>%s</array><key>n</key><integer>%s</integer></dict></plist>\n' "$2" "$1"
}
archive 1 '<dict><key>BordersCategory</key><string>Mine</string><key>BordersName</key><string>thin</string><key>BordersUser</key><true/></dict>' >"$OUT/framed.xml"
archive 2 '' >"$OUT/sunny.xml"
archive 3 '' >"$OUT/blue.xml"
ZELK_HOME="$A" "$QP" preset add --category "$JOURNEYS" --name "Framed" --data "$OUT/framed.xml" >/dev/null || fail "preset Framed"
ZELK_HOME="$A" "$QP" preset add --category "$JOURNEYS" --name "Sunny" --data "$OUT/sunny.xml" >/dev/null || fail "preset Sunny"
ZELK_HOME="$A" "$QP" preset add --category "$NIGHT" --name "Blue Hour" --data "$OUT/blue.xml" >/dev/null || fail "preset Blue Hour"
ZELK_HOME="$A" "$QP" export-category "$JOURNEYS" "$OUT/Journeys.QVPreset" >"$T/export.json" || fail "qvpresets export-category"
grep -q '"presets":3' "$T/export.json" && grep -q '"extras":2' "$T/export.json" ||
  fail "the export holds not 3 presets and 2 extras: $(cat "$T/export.json")"
PKG="$OUT/Journeys/Journeys.QVPreset"
[ -f "$PKG" ] || fail "no package $PKG"
# name sha256 of each preset of the other home, sorted.
presets_of() {
  for pc_uuid in $(ZELK_HOME="$1" "$QP" tree | uuid_of); do ZELK_HOME="$1" "$QP" preset list "$pc_uuid"; done |
    sed 's/.*"name":"\([^"]*\)".*"sha256":"\([^"]*\)".*/\1 \2/' | sort
}
WANT=$(presets_of "$A")
[ "$(echo "$WANT" | wc -l)" -eq 3 ] || fail "the other home holds not three presets: $WANT"

# A hostile package: nothing written outside the extras, each refused entry named.
/usr/bin/python3 - "$OUT/hostile.QVPreset" <<'PY' || fail "no hostile package"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for name, data in [("H/", b""), ("H/Borders/", b""), ("H/Borders/G/", b""), ("H/Borders/G/Large/", b""),
                       ("H/Borders/G/Large/ok.png", b"fine"), ("../evil.png", b"evil"),
                       ("H/Borders/../../x.png", b"evil"), ("/abs.png", b"evil")]:
        z.writestr(name, data)
    link = zipfile.ZipInfo("H/Borders/G/Large/link.png")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    z.writestr(link, "../../../../../../outside/thin.png")
PY
listing() { (cd "$T" && find . -path ./home -prune -o -print | sort | xargs -d '\n' sha256sum 2>/dev/null; find . -path ./home -prune -o -type d -print | sort); }
before=$(listing)
rc=0
"$QP" install "$OUT/hostile.QVPreset" >"$ZELK_HOME/hostile.json" || rc=$?
[ "$rc" -eq 1 ] || fail "the hostile package was not reported: $(cat "$ZELK_HOME/hostile.json")"
[ "$(listing)" = "$before" ] || fail "the hostile package wrote outside the home"
for entry in "../evil.png: an unsafe path" "H/Borders/../../x.png: an unsafe path" "/abs.png: an unsafe path" \
  "H/Borders/G/Large/link.png: a link"; do
  grep -qF "\"$entry\"" "$ZELK_HOME/hostile.json" || fail "not named as refused: $entry in $(cat "$ZELK_HOME/hostile.json")"
done
grep -q '"installed":1' "$ZELK_HOME/hostile.json" || fail "the good entry of the hostile package was not installed"
outside=$(find "$ZELK_HOME" -name evil.png -o -name x.png -o -name abs.png -o -name link.png | head -n 1)
[ -z "$outside" ] || fail "a refused entry was written: $outside"

# The program opened with the package: the question, Yes, the report.
start_only "$PKG"
ask=$(wait_window 120 --onlyvisible --pid "$P" --name '^Install Preset Package$') || fail "no question before the install"
sleep 0.5
shot question >/dev/null
xdotool windowactivate --sync "$ask" 2>/dev/null
trace_mark
xdotool key Return || fail "xdotool Return on Yes"
wait_trace_after "$MARK" "presets: installed 5 not installed 0 Journeys" 60
report=$(wait_window 60 --onlyvisible --pid "$P" --name '^Install Preset Package$') || fail "no report after the install"
sleep 0.5
shot report >/dev/null
xdotool windowactivate --sync "$report" 2>/dev/null
xdotool key Escape || fail "xdotool Escape on the report"
wait_trace "browse: first screen complete" 120
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null

# The Presets tab lists the installed categories.
wait_trace "window: left tab Presets " 60
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 60000))
until last_line "presets: tree " | grep -q ':Journeys:'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Presets tree lists no Journeys: $(last_line "presets: tree ")"
  sleep 0.1
done
# Journeys chosen: the grid lists its two presets.
rc_line=$(last_line "presets: tree ")
set -- $(echo "$rc_line" | sed 's/.*presets: tree \([0-9-]*\) \([0-9-]*\) .*/\1 \2/') \
  $(echo "$rc_line" | sed 's/.* rows //' | tr '|' '\n' | grep -F ":Journeys:" | head -n 1 | awk -F: '{ print $3, $4, $5, $6 }')
[ $# -eq 6 ] || fail "no row Journeys in the tree: $rc_line"
xdotool mousemove "$(($1 + $3 + 30))" "$(($2 + $4 + $6 / 2))" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 60000))
until [ "$(last_line "browser: preset grid " | sed 's/.* cells //' | tr '|' '\n' | cut -d: -f1 | sort | tr '\n' ' ')" = "Framed Sunny " ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the grid lists not Framed and Sunny: $(last_line "browser: preset grid ")"
  sleep 0.1
done
sleep 0.5
shot presets >/dev/null
stop
GOT=$(presets_of "$ZELK_HOME")
[ "$GOT" = "$WANT" ] || fail "the installed presets differ: $GOT, not $WANT"
"$QP" tree | grep -F '"name":"Night"' | grep -q '"depth":1' || fail "Night does not lie in Journeys: $("$QP" tree)"
border=$(find "$ZELK_HOME" -path '*/Borders/Mine/thin.png' -type f | head -n 1)
[ -n "$border" ] || fail "the border was not installed"
other=$(find "$A" -path '*/Borders/Mine/thin.png' -type f | head -n 1)
cmp -s "$border" "$other" || fail "the installed border differs from the exported one"
cmp -s "$(dirname "$border")/Small/thin.png" "$(dirname "$other")/Small/thin.png" || fail "the border's small file differs"
echo "preset package: $(last_line "presets: installed ")"
