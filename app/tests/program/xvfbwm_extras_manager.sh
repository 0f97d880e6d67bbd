#!/bin/sh
# Under an X server with a window manager, from a fresh home: two borders imported with
# `qvassets import` get a standard file and a 512-pixel small file each, an opaque picture is
# refused for want of transparency; File > Manage Extras... opens the Extras Manager; on its Borders
# tab the user's category lists both borders; Import... takes a texture typed into the file
# chooser, into a category named in the prompt, and the Textures tab lists it (stored as JPEG, 0600,
# the chosen file left where it was); Close shuts the manager. Screens in
# <build>/screenshots/extras_manager/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_manager 2
QA=$(dirname "$VINTREL")/../tools/qvassets/qvassets
[ -x "$QA" ] || fail "no $QA (build qvassets)"
mkdir -p "$T/outside" || fail "no folder outside the home"
made_picture "$T/outside/thin frame.png" -size 900x600 xc:none -fill '#204060' -draw "rectangle 0,0 899,39" \
  -draw "rectangle 0,560 899,599" -draw "rectangle 0,0 39,599" -draw "rectangle 860,0 899,599" || fail "no thin frame.png"
made_picture "$T/outside/wide.png" -size 1200x400 xc:none -fill '#a03020' -draw "rectangle 0,0 1199,30" || fail "no wide.png"
made_picture "$T/outside/opaque.png" -size 300x200 xc:'#806040' || fail "no opaque.png"
made_picture "$T/outside/grain.png" -size 64x64 xc:'#c06030' -fill '#3060c0' -draw 'rectangle 0,0 31,31' -draw 'rectangle 32,32 63,63' || fail "no grain.png"

# The tool: two stored with their small files, one refused with its reason.
rc=0
"$QA" import borders "My Frames" "$T/outside/thin frame.png" "$T/outside/wide.png" "$T/outside/opaque.png" >"$T/import.json" || rc=$?
[ "$rc" -eq 1 ] || fail "qvassets import did not say that a file was refused: $(cat "$T/import.json")"
[ "$(grep -c '"code":0' "$T/import.json")" -eq 2 ] || fail "qvassets import stored not two borders: $(cat "$T/import.json")"
grep -F '"reason":"The file must have a transparency channel."' "$T/import.json" | grep -q opaque.png ||
  fail "the opaque border was not refused for want of transparency: $(cat "$T/import.json")"
frames=$(find "$ZELK_HOME" -type d -path '*/Borders/My Frames' | head -n 1)
[ -n "$frames" ] || fail "no user category My Frames"
for f in "thin frame.png" wide.png; do
  [ -f "$frames/$f" ] || fail "no standard file $f"
  small=$(identify -format '%w %h' "$frames/Small/$f") || fail "no small file $f"
  case $small in "512 "*|*" 512") ;; *) fail "the small file of $f is $small, not 512 pixels" ;; esac
done
[ "$(identify -format '%w %h' "$frames/Small/wide.png")" = "512 170" ] || fail "wide.png's small file is not 512 x 170"
[ ! -e "$frames/opaque.png" ] || fail "the refused border was stored"
"$QA" list borders | grep -F '"category":"My Frames"' | grep -c '"user":true' | grep -qx 2 || fail "qvassets list shows not two borders in My Frames"

menus_start
before=$(windows_shown)
open_menu File
wait_trace "browse: menu item File|Manage Extras... " 30
line=$(last_line "browse: menu item File|Manage Extras... ")
case $line in *" enabled") ;; *) fail "File > Manage Extras... is not enabled: $line" ;; esac
set -- ${line#*"Manage Extras... "}
shot file_menu >/dev/null
trace_mark
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Manage Extras..."
wait_trace_after "$MARK" "extras: tab button borders " 60
dlg=$(xdotool search --onlyvisible --pid "$P" --name '^Extras Manager$' | head -n 1)
[ -n "$dlg" ] || fail "File > Manage Extras... showed no Extras Manager"
wait_trace_after "$MARK" "extras: tab " 30

# The Borders tab: the program's categories, then the user's My Frames with both borders.
trace_mark
click_traced "extras: tab button borders"
wait_trace_after "$MARK" "extras: category borders 2 My Frames" 30
tabline=$(grep -F "extras: tab borders " "$T/trace" | tail -n 1)
echo "$tabline"
# My Frames chosen: the list shows its two borders.
wait_trace_after "$MARK" "extras: row borders user|My Frames " 30
trace_mark
click_traced "extras: row borders user|My Frames"
wait_trace_after "$MARK" "extras: list borders 2 items My Frames" 30
sleep 0.5
shot borders_tab >/dev/null
# The categories: the user's comes after the program's.
order=$(awk '/extras: tab borders /{o=""} /extras: category borders /{sub(/.*extras: category borders [0-9]* /,""); o=o $0 "|"} END{print o}' "$T/trace")
case $order in *"My Frames|") ;; *) fail "the user's category is not last on the Borders tab: $order" ;; esac

# The Textures tab: Import... with the typed file and a new category made in the category dialog.
trace_mark
click_traced "extras: tab button textures"
wait_trace_after "$MARK" "extras: tab textures " 30
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+i || fail "xdotool alt+i on Import"
chooser_ready
shot chooser >/dev/null
xdotool type --delay 20 "$T/outside/grain.png" || fail "xdotool type the path"
xdotool key Return || fail "xdotool Return in the chooser"
# The category dialog follows the chooser: a new category made there and chosen.
extras_new_category "Checks"
wait_trace_after "$MARK" "extras: imported textures 1 files 0 refused" 60
wait_trace_after "$MARK" "extras: category textures 1 Checks" 30
copy=$(find "$ZELK_HOME" -path '*/Textures/Checks/grain.jpg' -type f | head -n 1)
[ -n "$copy" ] || fail "Import put no grain.jpg in the user's Textures/Checks"
[ "$(stat -c %a "$copy")" = 600 ] || fail "the imported copy is $(stat -c %a "$copy"), not 600"
[ -f "$(dirname "$copy")/Small/grain.jpg" ] || fail "the imported texture has no small file"
[ -f "$T/outside/grain.png" ] || fail "the chosen file was moved"
sleep 0.5
shot manager_imported >/dev/null
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
deadline=$(($(now_ms) + 20000))
while [ "$(windows_shown)" -gt "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
[ "$(windows_shown)" -le "$before" ] || { shot manager_left >/dev/null; fail "the Extras Manager stayed open"; }
shot manager_closed >/dev/null
echo "extras manager: $tabline; imported $copy"
