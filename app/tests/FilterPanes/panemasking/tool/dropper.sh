#!/bin/sh
# A curves pane over the edit module's tools under a private X server with a window manager: a
# range dropper is clicked, then a press, a move and a release on the photo pick the colour shown
# there as one step. KIND blend: the dropper beside Apply To, one "Blend Range Color" step making
# the range "Custom"; KIND mask: the colour range's dropper of the masking half (opened, its colour
# range on), one "Mask Color #rrggbb" step.
# Usage: dropper.sh blend|mask PANE_DEMO SHOT.png (run inside with-xvfb.sh --window-manager).
set -eu
kind=$1
demo=$2
shot=$3
case $kind in
blend) mode=--dropper button=dropper picked='pane: dropper picked' ;;
mask) mode=--mask-dropper button=maskdropper picked='pane: mask dropper picked' ;;
*) echo "usage: dropper.sh blend|mask PANE_DEMO SHOT.png"; exit 2 ;;
esac
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/packages.txt installs it)"; exit 1; }
command -v import >/dev/null || { echo "ImageMagick's import is not installed (scripts/packages.txt installs it)"; exit 1; }
mkdir -p "$(dirname "$shot")"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
ZELK_STARTUP_TRACE=1 ZELK_HOME="$t/home" "$demo" "$mode" --size 1100x800 --json >"$t/out" 2>"$t/trace" &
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
grep -q "pane_demo: styles $button " "$t/trace" || { echo "the $kind dropper is not offered"; cat "$t/trace"; kill $pid; exit 1; }
eval "$(box "styles $button")"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
# The middle of the view: the photo, a grey gradient.
eval "$(box 'styles view')"
x=$((bx + bw / 2))
y=$((by + bh / 2))
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + 15)) "$y" mouseup 1
wait_for "$picked " "the pick made no step"
import -window root "$shot"
kill -TERM $pid
wait $pid
set -- $(sed -n "s/.*$picked \([0-9]*\) \([0-9]*\) \([0-9]*\)\$/\1 \2 \3/p" "$t/trace")
if [ "$kind" = blend ]; then
  grep -q '"history":\["Blend Range Color"\]' "$t/out" || { cat "$t/out"; exit 1; }
  grep -q '"BlendingOptionsApplyType":13[,}]' "$t/out" || { cat "$t/out"; exit 1; }
else
  hex=$(printf '#%02x%02x%02x' "$1" "$2" "$3")
  grep -q "\"history\":\[\"Mask Color Range On\",\"Mask Color $hex\"\]" "$t/out" || { cat "$t/out"; exit 1; }
fi
# The colour is the photo's there (its greys lie far above the view's dark background).
for c in "$@"; do [ "$c" -ge 90 ] && [ "$c" -le 200 ] || { echo "picked $*: not the photo's grey"; exit 1; }; done
echo "$kind dropper: picked $* from the photo as one step; screen in $shot"
