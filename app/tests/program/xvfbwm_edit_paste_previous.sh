#!/bin/sh
# Under an X server with a window manager: the settings saved last ("LastPhotoSetting") are those
# of a brightened raw; a plain raw opened in the edit module takes them from Settings > Paste
# Settings From Previous Edit as one history step ("Apply Settings"), and the photo brightens;
# Ctrl+Z makes it plain again. The screens are kept as
# <build>/screenshots/edit_paste_previous_{start,menu,bright,undo}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
[ -x "$QS" ] || fail "no $QS (build qvsettings)"
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
mkdir -p "$T/source" "$T/photos" || fail "cannot make the folders"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/source/bright.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen bright"
F="$T/photos/plain.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
"$QC" add "$T/source" >/dev/null || fail "qvcatalog add"
"$HMDOC" edit-session "$T/source/bright.dng" --set ToneEnhancerExposure=1.5 --save settings >/dev/null ||
  fail "edit-session"
DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
[ -n "$DB" ] || fail "no settings database under $ZELK_HOME"
uuid=$(sqlite3 "$DB" "SELECT uuid FROM photo_settings WHERE usage = 1 LIMIT 1;")
[ -n "$uuid" ] || fail "no settings record of bright.dng"
"$QS" set LastPhotoSetting "$uuid" --as string >/dev/null || fail "qvsettings LastPhotoSetting"

start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
until_mean edit_paste_previous_start 60 '[ "$MEAN" -gt 5 ]'
PLAIN=$MEAN

edit_title Settings
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "Paste Settings From Previous Edit"
grep -F "edit: menu item Settings|Paste Settings From Previous Edit " "$T/trace" | tail -n 1 | grep -q " enabled " ||
  fail "Paste Settings From Previous Edit is disabled with a saved record named"
screenshot edit_paste_previous_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Apply Settings" 60
until_mean edit_paste_previous_bright 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
xdotool key ctrl+z || fail "xdotool"
until_mean edit_paste_previous_undo 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
