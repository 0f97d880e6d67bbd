#!/bin/sh
# Under an X server without a window manager (the frame the window is given is the one it keeps):
# a fresh home opens the window at its default place and size, maximised in the settings; with
# the state set to normal, a window moved and resized with xdotool comes back where it was left
# after SIGTERM and a new start, and one moved off every screen comes back at (16, 48).
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
gl_off_when_sanitized
fresh

window_of() {
  wait_window 60 --onlyvisible --pid "$P" --name '.' || fail "no visible window of the program"
}
conf() {
  find "$ZELK_HOME/.config" -name '*.conf' | head -n 1
}

# 1. None stored: 1280 x 800 (the form's minimum) centred on the 1920 x 1080 screen, written at once.
start
W=$(window_of)
[ "$(window_frame "$W")" = "320 140 1280 800" ] || fail "first frame $(window_frame "$W")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
C=$(conf)
grep -qx 'MainWindowPositionV4=@Point(320 140)' "$C" || fail "stored position: $(grep MainWindow "$C")"
grep -qx 'MainWindowStateV4=2' "$C" || fail "stored state: $(grep MainWindow "$C")"

# 2. A normal window moved and resized is stored as it was left.
sed -i 's/^MainWindowStateV4=.*/MainWindowStateV4=0/' "$C"
start
W=$(window_of)
xdotool windowmove "$W" 100 120 windowsize "$W" 1400 900
until [ "$(window_frame "$W")" = "100 120 1400 900" ]; do kill -0 "$P" || fail "the program ended"; sleep 0.05; done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
start
W=$(window_of)
[ "$(window_frame "$W")" = "100 120 1400 900" ] || fail "restored frame $(window_frame "$W")"

# 3. Off every screen: back at (16, 48) with its size.
xdotool windowmove "$W" 5000 5000
until [ "$(window_frame "$W")" = "5000 5000 1400 900" ]; do kill -0 "$P" || fail "the program ended"; sleep 0.05; done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qx 'MainWindowPositionV4=@Point(5000 5000)' "$C" || fail "stored position: $(grep MainWindow "$C")"
start
W=$(window_of)
[ "$(window_frame "$W")" = "16 48 1400 900" ] || fail "off-screen frame $(window_frame "$W")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
