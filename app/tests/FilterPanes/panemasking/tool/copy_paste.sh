#!/bin/sh
# Two curves panes under a private X server with a window manager: a density typed into the first
# pane's mask is one step, Copy enables the second pane's Paste, Paste gives it the same mask as one
# "Paste Mask" step, Ctrl+Z takes the paste back. Usage: copy_paste.sh PANE_DEMO SHOT.png (run
# inside with-xvfb.sh --window-manager).
set -eu
demo=$1
shot=$2
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/packages.txt installs it)"; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed (scripts/packages.txt installs it)"; exit 1; }
mkdir -p "$(dirname "$shot")"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
ZELK_STARTUP_TRACE=1 ZELK_HOME="$t/home" "$demo" --masks 2 --size 1100x1000 --json >"$t/out" 2>"$t/trace" &
pid=$!
# wait_for PATTERN WHAT: the trace holds the line (up to 30 s on a loaded machine).
wait_for() {
  i=0
  until grep -q "$1" "$t/trace" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 300 ] || { echo "$2"; cat "$t/trace"; kill $pid; exit 1; }
    sleep 0.1
  done
}
# centre NAME: the centre of a traced box as x=.. y=..
centre() {
  sed -n "s/.*pane_demo: $1 \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\)$/x=\$((\1 + \3 \/ 2)) y=\$((\2 + \4 \/ 2))/p" "$t/trace" | tail -1
}
wait_for 'pane_demo: masks ready' "the masking options were not traced"
eval "$(centre 'mask 0 density')"
xdotool mousemove "$x" "$y" click --repeat 2 1
xdotool type 30
xdotool key Return
wait_for 'pane: undo 1 1 Mask Density 30' "the typed density made no step"
eval "$(centre 'mask 0 copy')"
xdotool mousemove "$x" "$y" click 1
wait_for 'pane_demo: mask 1 paste enabled' "the second pane's paste button stayed disabled after the copy"
eval "$(centre 'mask 1 paste')"
xdotool mousemove "$x" "$y" click 1
wait_for 'pane: undo 2 2 Paste Mask' "the paste made no step"
import -window root "$shot"
xdotool key ctrl+z
wait_for 'pane: undo 1 2' "the undo did not arrive"
kill -TERM $pid
wait $pid
grep -q '"masks":\[{"density":30,"invert":false},{"density":100,"invert":false}\]' "$t/out" || { cat "$t/out"; exit 1; }
grep -q '"history":\["Mask Density 30","Paste Mask"\]' "$t/out" || { cat "$t/out"; exit 1; }
echo "mask copy and paste: one density step, the paste one step, undone; screen in $shot"
