#!/bin/sh
# Under an X server with a window manager: a photo of the grid is saved as a PNG from its cell
# menu's Quick Export: the save dialog "Save Photo" offered in PSD takes a name ending in ".png",
# and the file written is a PNG of the photo's size carrying a colour profile; no
# quality is asked for a PNG. The screens are kept as <build>/screenshots/browse_save_as_*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
coloured_photos "$P0" 2 160x120
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_trace "browse: cell " 60
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null || true
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_trace "browse: selection 1 of " 60
asked=$(count_lines "quickexport: asks ")
cell_menu_choose p1.jpg 31
wait_more "$asked" "quickexport: asks " 120
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
OUT="$T/saved"  # typed with ".png": the suffix gives the format whatever the filter
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT.png" || fail "xdotool type"
screenshot browse_save_as_dialog >/dev/null
xdotool key Return || fail "xdotool key"
wait_trace "quickexport: wrote $OUT.png" 120
sleep 0.5
screenshot browse_save_as_done >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(identify -format '%m %w %h' "$OUT.png")" = "PNG 160 120" ] || fail "saved $(identify -format '%m %w %h' "$OUT.png")"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT.png" | grep -q . || fail "the saved file carries no colour profile"
exit 0
