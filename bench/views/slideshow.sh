#!/bin/bash
# The quick slideshow's cross-fade in the running program: RUNS launches (default 3), each on a
# fresh home with four one-colour 1600 x 1067 JPEGs (red, green, blue, yellow; one-second slides
# with fades), F5 on the grid's blue, three slide changes of ten fade frames, Escape. Per run from the
# start-up trace: full screen after the start ("slideshow: start" -> "fullscreen: on"), the gaps
# between fade frames ("slideshow: fade", nine a change: median, p90, p99, max, how many over 33 ms: two
# display frames at 60 Hz),
# the late frames' causes ("slideshow: late frame N after MS ms: CAUSE") and the time each incoming
# picture took to prepare ("slideshow: incoming prepared in N ms"), with the load.
# usage: bench/views/slideshow.sh BUILD [RUNS]   (a release tree with Vintrel, qvcatalog, qvsettings)
#   SCREEN=2560x1440 bench/views/slideshow.sh build/release 3
#   DPR=2 SCREEN=3840x2160 bench/views/slideshow.sh build/release   (1920 x 1080 points at dpr 2)
#   KEEP_TRACE=FILE keeps each run's start-up trace as FILE.<run>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  XVFB_SCREEN=${SCREEN:-1920x1080}x24 exec "$root/scripts/with-xvfb.sh" --window-manager bash "$0" "$@"
fi
if [ -z "${1:-}" ] || [ ! -x "$1/app/Vintrel" ]; then
  echo "usage: slideshow.sh BUILD [RUNS]   (BUILD/app/Vintrel missing)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-3}
. "$here/../lib.sh"
bench_require "xdotool x11-utils" xdotool xdpyinfo
bench_machine
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
echo "screen: $screen, device pixel ratio ${DPR:-1}"
# The full-screen window's geometry is traced in points.
screen=$((${screen%x*} / ${DPR:-1}))x$((${screen#*x} / ${DPR:-1}))
export QT_SCALE_FACTOR=${DPR:-1}
VINTREL=$build/app/Vintrel
SCREENSHOTS=$(mktemp -d)
ZELK_SOURCE_DIR=$root
export VINTREL SCREENSHOTS ZELK_SOURCE_DIR
# The program tests' steps (a fresh home, the four photos, start, waits on the trace).
set +eu
. "$root/app/tests/program/lib.sh"
run=1
while [ "$run" -le "$runs" ]; do
  [ -z "${T:-}" ] || rm -rf "$T"
  slideshow_fresh slideshow_bench 1
  load_before=$(cut -d' ' -f1 /proc/loadavg)
  start
  wait_trace "browse: first screen complete" 120
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  xdotool windowactivate --sync "$win" 2>/dev/null
  grid_cell blue.jpg
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
  xdotool key F5
  wait_trace "fullscreen: on 0 0 ${screen%x*} ${screen#*x}" 30
  # Three changes (green, red, yellow): the fourth slide line comes after the third change's fade.
  wait_more 3 "slideshow: slide " 60
  xdotool key Escape
  wait_trace "slideshow: stop" 30
  stop TERM
  [ -z "${KEEP_TRACE:-}" ] || cp "$T/trace" "$KEEP_TRACE.$run"
  /usr/bin/python3 - "$T/trace" "$run" "$load_before" "$(cut -d' ' -f1 /proc/loadavg)" "$screen" <<'PY'
import sys
trace, run, load0, load1, screen = sys.argv[1:]
lines = [l.rstrip('\n') for l in open(trace, errors='replace')]
def ms(text):
    for l in lines:
        if text in l:
            return int(l.split()[0])
    return None
# Full screen is reached when the window has the screen's size (it may be traced smaller first).
start, on = ms('slideshow: start'), ms('fullscreen: on 0 0 ' + screen.replace('x', ' '))
gaps, group, changes, nofade = [], [], 0, 0
for l in lines:
    if 'slideshow: slide ' in l:
        changes += 1
        group = []
        if changes > 4:
            break
    elif 'slideshow: no fade' in l:
        nofade += 1
    elif 'slideshow: fade ' in l and changes <= 4:
        group.append(int(l.split()[0]))
        if len(group) > 1:
            gaps.append(group[-1] - group[-2])
late = [l.split('slideshow: ', 1)[1] for l in lines if 'slideshow: late frame ' in l]
prepared = [l.split(' in ', 1)[1] for l in lines if 'slideshow: incoming prepared in ' in l]
gaps.sort()
def pct(p):
    return gaps[min(len(gaps) - 1, int(p * len(gaps)))] if gaps else 0
print('run %s: load %s -> %s; full screen %s ms after the start; %d gaps: median %d, p90 %d, p99 %d, max %d ms, %d over 33 ms; %d changes without a fade'
      % (run, load0, load1, on - start if start is not None and on is not None else '?', len(gaps), pct(0.5), pct(0.9),
         pct(0.99), gaps[-1] if gaps else 0, sum(g > 33 for g in gaps), nofade))
if prepared:
    print('  incoming pictures prepared (fitted, first frame mixed) in: ' + ', '.join(prepared))
for l in late:
    print('  ' + l)
PY
  run=$((run + 1))
done
rm -rf "$SCREENSHOTS"
