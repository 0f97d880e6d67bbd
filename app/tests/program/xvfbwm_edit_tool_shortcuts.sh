#!/bin/sh
# Under an X server with a window manager: a photo opened in the edit module, Edit > Keyboard
# Shortcuts... opens the shortcuts window, which lists the tool well's tools under "Tools" beside
# the menus' commands (looked at on <build>/screenshots/edit_tool_shortcuts.png); Return (its
# default button, Close) closes it.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/photo.png"
/usr/bin/convert -size 900x600 "gradient:rgb(200,200,200)-rgb(60,60,60)" "$F" || fail "no convert"
edit_started
# The Mask group's row made (its buttons are the shortcuts' once made), then the window.
pick_mask_brush
before=$(all_windows)
edit_pick Edit "Keyboard Shortcuts..."
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Keyboard Shortcuts$') || fail "no shortcuts window"
xdotool windowactivate --sync "$dlg" 2>/dev/null
sleep 0.5
# The tools come after the menus: the list's end.
xdotool key End || fail "xdotool"
sleep 0.5
screenshot edit_tool_shortcuts >/dev/null || exit 1
# Its default button, Close.
xdotool key Return || fail "xdotool"
deadline=$(($(now_ms) + 10000))
while [ "$(all_windows)" -gt "$before" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || { screenshot edit_tool_shortcuts_stays >/dev/null; fail "the shortcuts window stays"; }
  sleep 0.2
done
stop
echo "PASS"
