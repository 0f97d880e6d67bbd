#!/bin/sh
# Under an X server with a window manager: the second display's window. Six textured JPEGs in
# Pictures; a click selects p1; F12 (Window > Dual Mode > Show) opens the second window on the one
# screen ("secondary: shown", centred as a normal 800 x 600 window) with its photo page
# ("secondary: page 1", p1 sharp there) while the main window shows its grid; Right in the main
# grid selects p2 and the second window follows (p2 sharp); Space opens the main single-photo
# view and the second window turns to its grid ("secondary: page 0"); F12 in the second window
# reaches the main window's menu and hides it ("secondary: hidden"). The screens are kept in
# <build>/screenshots/browse_dual/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_dual
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }
textured_photos "$P0" 6 1800x1200
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
# A normal window: centred on the one screen (the maximised default would cover the main one).
"$QS" set SecondaryDisplayWindowState 0 --as int >/dev/null || fail "qvsettings SecondaryDisplayWindowState"

# textured NAME: a screenshot whose second window's middle shows a photo, once its sharp picture is
# traced (at most 60 s: a loaded machine draws late).
textured() {
  tx_deadline=$(($(now_ms) + 60000))
  while :; do
    SHOT=$(shot "$1") || exit 1
    s=$(box_spread "$SHOT" $SX $SY $SW $SH)
    [ "$s" -gt 8 ] && return 0
    [ "$(now_ms)" -lt "$tx_deadline" ] || fail "the second window shows no photo in $1 (spread $s)"
    sleep 0.2
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
# p1 selected (it may have been already, the click then traces nothing new).
wait_trace "browse: selection 1 of " 30

# F12: the second window, on the one screen, centred, showing the selected photo.
xdotool key F12 || fail "xdotool F12"
wait_trace "secondary: shown" 30
wait_trace "secondary: page 1" 30
set -- $(last_line "secondary: shown" | awk '{ for (i = 1; i <= NF; i++) if ($i == "shown") print $(i + 1), $(i + 2), $(i + 3), $(i + 4), $(i + 6), $(i + 8) }')
SX=$1 SY=$2 SW=$3 SH=$4
[ "$SW" -ge 800 ] && [ "$SH" -ge 600 ] || fail "the second window is smaller than 800 x 600: $SW x $SH"
[ "$5" = 0 ] && [ "$6" = 1 ] || fail "the second window is not on screen 0 of 1: $5 of $6"
cx=$((SX + SW / 2)) cy=$((SY + SH / 2))
[ "$cx" -ge 900 ] && [ "$cx" -le 1020 ] && [ "$cy" -ge 480 ] && [ "$cy" -le 600 ] ||
  fail "the second window is not centred on the screen: centre $cx $cy"
wait_trace "detail: fitReady $P0/p1.jpg" 60
textured 01_secondary_p1
t0=$(trace_ms "secondary: shown")
t1=$(trace_ms "detail: fitReady $P0/p1.jpg")
echo "second window: shown to sharp p1 $((t1 - t0)) ms"

# Right in the main grid: p2 selected, the second window follows.
xdotool windowactivate --sync "$win" 2>/dev/null
n=$(count_lines "detail: fitReady $P0/p2.jpg")
xdotool key Right || fail "xdotool Right"
wait_more "$n" "detail: fitReady $P0/p2.jpg" 60
textured 02_secondary_p2
# Idle with both windows shown: the processor time of ten quiet seconds (reported, not checked: the
# machine's load decides it here).
ticks() { awk '{ print $14 + $15 }' "/proc/$P/stat"; }
sleep 2
c0=$(ticks)
sleep 10
c1=$(ticks)
echo "idle with both windows: $(((c1 - c0) * 1000 / $(getconf CLK_TCK))) ms processor in 10 s"

# Space: the main single-photo view; the second window turns to its grid.
n=$(count_lines "secondary: page 0")
xdotool key space || fail "xdotool space"
wait_trace "browse: view detail" 30
wait_more "$n" "secondary: page 0" 30
sleep 0.5
shot 03_main_detail_secondary_grid >/dev/null

# F12 in the second window: the main window's menu hides it.
swin=$(xdotool search --all --onlyvisible --pid "$P" --name '.' 2>/dev/null | grep -v "^$win\$" | tail -n 1)
[ -n "$swin" ] && xdotool windowactivate --sync "$swin" 2>/dev/null
xdotool key F12 || fail "xdotool F12 again"
wait_trace "secondary: hidden" 30
shot 04_hidden >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
