#!/bin/sh
# A curves pane's styles menu under a private X server with a window manager: a typed opacity,
# "Save New Style..." named "Punchy" in the save dialog, another opacity shows "Punchy*", choosing
# "Punchy*" from the menu is one "Style Punchy" step that brings the saved opacity back, Ctrl+Z
# takes it away; a click on the style button "Faint" is one "Style Faint" step. Usage:
# styles_menu.sh PANE_DEMO SHOTS_FOLDER (run inside with-xvfb.sh --window-manager); the screens
# are SHOTS_FOLDER/pane_styles_{modified,menu,applied,button}.png.
set -eu
demo=$1
shots=$2
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/packages.txt installs it)"; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed (scripts/packages.txt installs it)"; exit 1; }
mkdir -p "$shots"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
ZELK_STARTUP_TRACE=1 ZELK_HOME="$t/home" "$demo" --styles --size 1100x800 --json >"$t/out" 2>"$t/trace" &
pid=$!
# wait_for PATTERN WHAT [COUNT]: the trace holds COUNT (default 1) lines matching (up to 30 s).
wait_for() {
  i=0
  until [ "$(grep -c -- "$1" "$t/trace" 2>/dev/null)" -ge "${3:-1}" ]; do
    i=$((i + 1))
    [ $i -lt 300 ] || { echo "$2"; cat "$t/trace"; kill $pid; exit 1; }
    sleep 0.1
  done
}
# centre PATTERN: the centre of the last traced box "... X Y W H" or "... X Y W H TEXT" matching.
centre() {
  grep -- "$1" "$t/trace" | tail -1 |
    sed -n 's/.*pane_demo: [a-z]* [a-z]* \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\).*/x=$((\1 + \3 \/ 2)) y=$((\2 + \4 \/ 2))/p'
}
type_opacity() {
  eval "$(centre 'pane_demo: styles opacity')"
  xdotool mousemove "$x" "$y" click --repeat 2 1
  xdotool type "$1"
  xdotool key Return
}
wait_for 'pane_demo: styles ready' "the styles button was not traced"
type_opacity 40
wait_for 'pane: undo 1 1' "the typed opacity made no step"
# Save the settings as a new style.
eval "$(centre 'pane_demo: styles button')"
xdotool mousemove "$x" "$y" click 1
wait_for 'styles item .* Save New Style...$' "the styles menu did not open"
eval "$(centre 'styles item .* Save New Style...$')"
xdotool mousemove "$x" "$y" click 1
wait_for 'pane_demo: dialog QVCoreSaveStyleDialog shown' "the save dialog did not open"
xdotool type Punchy
xdotool key Return
wait_for 'pane_demo: styles text Punchy$' "the new style was not selected"
# Another opacity: the style is modified.
type_opacity 70
wait_for 'pane: undo 2 2' "the second opacity made no step"
wait_for 'pane_demo: styles text Punchy\*$' "the button does not show the style as modified"
import -window root "$shots/pane_styles_modified.png"
eval "$(centre 'pane_demo: styles button')"
xdotool mousemove "$x" "$y" click 1
wait_for 'styles item .* Save New Style...$' "the styles menu did not open again" 2
wait_for 'styles item .* Punchy\*$' "the menu does not show the style as modified"
import -window root "$shots/pane_styles_menu.png"
eval "$(centre 'styles item .* Punchy\*$')"
xdotool mousemove "$x" "$y" click 1
wait_for 'pane: undo 3 3 Style Punchy' "choosing the style made no step"
wait_for 'pane_demo: styles text Punchy$' "the chosen style is not shown as unmodified" 2
import -window root "$shots/pane_styles_applied.png"
# The keys go to the window again once the menu has let them go: a click on the column's empty
# part below the pane.
eval "$(centre 'pane_demo: styles opacity')"
xdotool mousemove "$x" 760 click 1
xdotool key ctrl+z
wait_for 'pane: undo 2 3' "the undo did not arrive"
# The style button of the program's "Faint".
eval "$(centre 'pane_demo: styles faint [0-9]')"
xdotool mousemove "$x" "$y" click 1
wait_for 'pane: undo 3 3 Style Faint' "the style button made no step"
wait_for 'pane_demo: styles faint text Faint$' "the style button does not show its style"
import -window root "$shots/pane_styles_button.png"
kill -TERM $pid
wait $pid
grep -q '"BlendingOptionsOpacity":0.3[,}]' "$t/out" || { cat "$t/out"; exit 1; }
grep -q '"Style Faint"\]' "$t/out" || { cat "$t/out"; exit 1; }
grep -q '"undo_index":3' "$t/out" || { cat "$t/out"; exit 1; }
echo "styles menu: saved, modified, chosen as one step, undone; screens in $shots"
