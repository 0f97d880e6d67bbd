#!/bin/sh
# Under an X server with a window manager: a catalogued raw brightened in the edit module (preset
# "Bright"), its layer duplicated in the layers panel (the one-time box answered with its
# default) and left with Done. The layered photo written beside the raw gets a cell in the grid
# that shows its picture (the bright chart, not a blank square), and its composite reads in
# psd-tools as the file's whole picture. The screen is kept in
# <build>/screenshots/edit_layered_done_cell.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
plain_with_bright
DEFAULT_MEAN=$(defaults_mean "$F") || exit 1
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
cell_opened_bright plain.dng
layer_duplicated
done_clicked
wait_trace "browse: cell added 1 $P0/plain.qvphoto" 60
# The layered photo's picture, once it shows the chart: the new cell is the second of the row,
# beside the raw's and of its size (the trace places the cells of the first screen only).
set -- $(grep -aE " browse: cell 0 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/plain.dng\$" "$T/trace" | tail -n 1)
[ $# -ge 9 ] || fail "no place of the raw's cell in the trace"
line="$1 browse: cell 1 $(($5 + $7)) $6 $7 $8 $P0/plain.qvphoto"
deadline=$(($(now_ms) + 30000))
while :; do
  shot=$(screenshot edit_layered_done_cell)
  set -- $(echo "$line" | /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$shot" plain.qvphoto 2>/dev/null) 0 0
  aspect=$1 mean=${2%.*}
  /usr/bin/python3 -c "import sys; sys.exit(0 if 1.4 < $aspect < 1.6 else 1)" &&
    [ "$mean" -gt $((DEFAULT_MEAN + 15)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] ||
    fail "the layered photo's cell shows no bright chart (aspect $aspect, mean $mean, the raw at its defaults $DEFAULT_MEAN)"
  sleep 0.3
done
echo "layered photo's cell: aspect $aspect, mean $mean (the raw at its defaults $DEFAULT_MEAN)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
/usr/bin/python3 "$SRC/tools/psdcheck.py" "$P0/plain.qvphoto" 2>/dev/null | /usr/bin/python3 -c '
import json, sys
d = json.loads(sys.stdin.read())
assert len(d["layers"]) == 2 and d["composite"] and d["composite"]["width"] == 600, d
print("composite", d["composite"])' || fail "psd-tools reads no whole composite in plain.qvphoto"
echo "ok"
