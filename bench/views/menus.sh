#!/bin/sh
# The browse menus' validation as each opens, in the running program: every menu of the bar
# opened by a click on its title ("browse: menu title ..."), five times, with all COUNT photos
# of a folder selected (Ctrl+A), and the peer: the same menus with one photo selected, the cost
# of the selection alone. Figures are the program's own "browse: menu shown <title> ... <us> us"
# trace lines (median and largest per menu), with the machine's load.
# Usage: scripts/with-xvfb.sh --window-manager sh bench/views/menus.sh BUILD [COUNT]   (default 10000)
# The program tests' steps (lib.sh) find their neighbours from the script's own place: run this
# script again as if it stood there.
if [ -z "${MENUS_BENCH_INNER:-}" ]; then
  MENUS_BENCH_INNER=1 exec sh -c '. "$1"' "$(cd "$(dirname "$0")/../../app/tests/program" && pwd)/bench_menus" \
    "$(cd "$(dirname "$0")" && pwd)/menus.sh" "$@"
fi
shift
BUILD=${1:?usage: menus.sh BUILD [COUNT]}
COUNT=${2:-10000}
VINTREL=$(cd "$BUILD" && pwd)/app/Vintrel
SCREENSHOTS=${TMPDIR:-/tmp}
export VINTREL SCREENSHOTS
. "$(dirname "$0")/lib.sh"
browse_fresh
/usr/bin/python3 - "$P0" "$COUNT" <<'PY' || fail "no photos"
import sys
from PIL import Image
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    Image.new('RGB', (64, 48), (i * 37 % 256, i * 91 % 256, i * 53 % 256)).save('%s/p%05d.jpg' % (folder, i), quality=80)
PY
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start
wait_trace "browse: first screen complete" 600
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
titles=$(last_line "browse: menus " | sed 's/.*browse: menus //' | tr '|' ' ')

# measure LABEL: each menu opened five times; prints the median and largest validation per menu.
measure() {
  for m in $titles; do
    before=$(count_lines "browse: menu shown $m ")
    i=0
    while [ "$i" -lt 5 ]; do
      open_menu "$m"
      xdotool key Escape
      i=$((i + 1))
    done
    grep -F "browse: menu shown $m " "$T/trace" | tail -n +$((before + 1)) | awk '{ print $(NF - 1) }' | sort -n |
      awk -v label="$LABEL" -v menu="$m" '{ v[NR] = $1 } END { printf "%-10s %-9s median %6d us  largest %6d us\n", label, menu, v[int((NR + 1) / 2)], v[NR] }'
  done
}
n=$(count_lines "browse: selection ")
xdotool key ctrl+a
wait_more "$n" "browse: selection "
last_line "browse: selection "
LABEL="$(last_line 'browse: selection ' | awk '{ print $(NF - 2) }') selected"
measure
grid_cell p00001.jpg
n=$(count_lines "browse: selection ")
xdotool mousemove --sync "$X" "$Y" click 1
wait_more "$n" "browse: selection "
last_line "browse: selection "
LABEL="1 selected"
measure
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
stop TERM
