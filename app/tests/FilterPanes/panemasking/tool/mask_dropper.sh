#!/bin/sh
# A curves pane over the edit module's tools under a private X server with a window manager, its
# masking half open and its colour range on: the colour range's dropper is clicked, a press, a move
# and a release on the photo pick the colour shown there, which is one "Mask Color #rrggbb" step.
# Usage: mask_dropper.sh PANE_DEMO SHOT.png (run inside with-xvfb.sh --window-manager).
set -eu
demo=$1
shot=$2
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/packages.txt installs it)"; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed (scripts/packages.txt installs it)"; exit 1; }
mkdir -p "$(dirname "$shot")"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
ZELK_STARTUP_TRACE=1 ZELK_HOME="$t/home" "$demo" --mask-dropper --size 1100x800 --json >"$t/out" 2>"$t/trace" &
pid=$!
wait_for() {
  i=0
  until grep -q -- "$1" "$t/trace" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 300 ] || { echo "$2"; cat "$t/trace"; kill $pid; exit 1; }
    sleep 0.1
  done
}
# box NAME: the last traced box of NAME as bx= by= bw= bh=
box() {
  grep -- "pane_demo: $1 " "$t/trace" | tail -1 |
    sed -n 's/.*pane_demo: [a-z]* [a-z]* \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\)$/bx=\1 by=\2 bw=\3 bh=\4/p'
}
wait_for 'pane_demo: styles ready' "the pane was not traced"
grep -q 'pane_demo: styles maskdropper ' "$t/trace" || { echo "the colour range's dropper is not offered"; cat "$t/trace"; kill $pid; exit 1; }
eval "$(box 'styles maskdropper')"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
# The middle of the view: the photo, a grey gradient.
eval "$(box 'styles view')"
x=$((bx + bw / 2))
y=$((by + bh / 2))
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + 15)) "$y" mouseup 1
wait_for 'pane: mask dropper picked ' "the pick made no step"
import -window root "$shot"
kill -TERM $pid
wait $pid
set -- $(sed -n 's/.*pane: mask dropper picked \([0-9]*\) \([0-9]*\) \([0-9]*\)$/\1 \2 \3/p' "$t/trace")
hex=$(printf '#%02x%02x%02x' "$1" "$2" "$3")
grep -q "\"history\":\[\"Mask Color Range On\",\"Mask Color $hex\"\]" "$t/out" || { cat "$t/out"; exit 1; }
# The colour is the photo's there (its greys lie far above the view's dark background).
for c in "$@"; do [ "$c" -ge 90 ] && [ "$c" -le 200 ] || { echo "picked $*: not the photo's grey"; exit 1; }; done
echo "mask dropper: picked $* from the photo as one step; screen in $shot"
