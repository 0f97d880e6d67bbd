#!/bin/sh
# The edit preview of a 24 MP raw before and after a canvas change: the program (release tree)
# under Xvfb with openbox opens a 6000 x 4000 raw in the edit module, Canvas Size is asked by its
# key and 9000 typed as the width (9000 x 6000, the photo at the top left), and the view's trace
# gives each frame's time from the request to the paint ("view: painted ... N ms"): the photo's
# first sharp frame, then the new canvas's first frame (the render laid on the canvas, the
# uncovered part filled on the layers road's worker, the fill made at most 640 pixels a side).
# Then the export of the same document with and without the canvas (hmdoc edit-session --canvas
# ... --export, the fill made at most 2048 pixels a side), on processors 0-7. One run; the
# machine's load is printed.
# usage: bench/edit/canvas_view.sh BUILD
set -eu
B=$(cd "$1" && pwd)
SRC=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$SRC/scripts/with-xvfb.sh" --window-manager sh "$0" "$@"; fi
VINTREL=$B/app/Vintrel
export VINTREL
SCREENSHOTS=${SCREENSHOTS:-$(mktemp -d)}
ZELK_SOURCE_DIR=$SRC
export ZELK_SOURCE_DIR
. "$SRC/app/tests/program/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/big.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 6000x4000 --fill chart >/dev/null || fail "dnggen"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 300
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no window"
sleep 3
photo=$(grep -a "^view: painted generation" "$T/trace" | awk '$NF >= 300' | tail -n 1 | awk '{ print $7 }')
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+alt+c
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Canvas Size$') || fail "no Canvas Size dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 9000
xdotool key Tab Return
wait_trace "edit: history Resize Canvas" 60
mark=$(grep -an "edit: history Resize Canvas" "$T/trace" | tail -n 1 | cut -d: -f1)
sleep 6
canvas=$(tail -n +"$mark" "$T/trace" | grep -a "^view: painted generation" | awk '$NF >= 300' | head -n 1 | awk '{ print $7 }')
stop TERM
H=$B/tools/hmdoc/hmdoc
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
plain=$(ms taskset -c 0-7 "$H" edit-session "$F" --export "$T/plain.jpg")
filled=$(ms taskset -c 0-7 "$H" edit-session "$F" --canvas 9000x6000 --export "$T/canvas.jpg")
echo "edit preview, 24 MP raw: photo's frame ${photo:-?} ms, 9000 x 6000 canvas's first frame ${canvas:-?} ms (request to paint); export to JPEG: ${plain} ms, with the canvas ${filled} ms; load $(cut -d' ' -f1 /proc/loadavg)"
