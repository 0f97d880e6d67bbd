#!/bin/sh
# The start a user feels: Vintrel (release build) launched RUNS times under a private X server,
# cold (a fresh ZELK_HOME each time) and warm (one home, used once before), each on the cores
# of CORE_SETS; the bare-window peer the same way. Medians of:
#   T_splash  trace "show splash screen end>"           T_ready  trace "did finish launching end>"
#   G         longest main-thread stall until T_ready + 1 s (the trace's "stall" line)
#   DFL       the window's start-up steps: "did finish launching begin>" to its "end>"
#   quit      SIGTERM to the exit of the process
# and, once per set, RSS/Pss 5 s after T_ready and the CPU time of the 10 s after that.
# Browse: every home holds a Pictures folder of BROWSE_PHOTOS JPEGs (default 60), which the
# browse module opens at start; medians of
#   B_act     trace "browse: activate end" (the module started and first activated)
#   B_mod     the module's own share of the launch: "HMPluginMgr::startupPlugins>" to that line
#   B_first   the trace's "browse: first screen complete" line: every visible cell drawn
#   B_gap     that line's longest main-thread gap from the open
# Hand-over: a second start with two files while the first runs, from its launch to its exit
# (status 0 expected), and how many of the files reached the first one.
# Context: darktable, when installed, from its launch to its main window on the same X server
# (a fresh configuration folder and an in-memory library each time): mapped, and drawn.
#   bench/startup/startup.sh [BUILD]        (BUILD: a release tree built with -DZELK_BUILD_BENCH=ON,
#                                            targets Vintrel and bare_window; default build/release)
#   RUNS=10 CORE_SETS="all 0,1" bench/startup/startup.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" sh "$0" "$@"; fi

build=${1:-$root/build/release}
vintrel="$build/app/Vintrel"
peer="$build/bench/startup/bare_window"
settings="$build/tools/qvsettings/qvsettings"
RUNS=${RUNS:-10}
BROWSE_PHOTOS=${BROWSE_PHOTOS:-60}
CORE_SETS=${CORE_SETS:-"all 0,1"}
[ -x "$vintrel" ] || { echo "no $vintrel" >&2; exit 2; }
[ -x "$peer" ] || { echo "no $peer (configure with -DZELK_BUILD_BENCH=ON, target bare_window)" >&2; exit 2; }
[ -x "$settings" ] || { echo "no $settings (target qvsettings)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The Pictures folder every home gets (the browse module opens it on a first start).
mkdir -p "$work/photos"
i=1
while [ "$i" -le "$BROWSE_PHOTOS" ]; do
  /usr/bin/convert -size 640x480 "xc:rgb($((i * 37 % 256)),$((i * 91 % 256)),$((i * 53 % 256)))" \
    "$work/photos/p$i.jpg" || { echo "no /usr/bin/convert (imagemagick)" >&2; exit 2; }
  i=$((i + 1))
done

. "$here/common.sh"
# The command prefix that pins a process to CORES ("all": none); taskset execs the program, so
# $! is the program itself.
pin_prefix() { if [ "$1" = all ]; then echo ""; else echo "taskset -c $1"; fi; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle_figures() {  # PID: "rss_kb pss_kb cpu_ms" 5 s after now, CPU over the 10 s after that
  sleep 5
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup")
  before=$(cpu_ticks "$1")
  sleep 10
  after=$(cpu_ticks "$1")
  echo "$rss $pss $(( (after - before) * 1000 / $(getconf CLK_TCK) ))"
}
quit_ms() {  # PID
  start=$(now_ms)
  kill -TERM "$1"
  wait "$1" 2>/dev/null
  echo $(($(now_ms) - start))
}

run_vintrel() {  # CORES MODE
  cores=$1
  mode=$2
  : >"$work/splash" && : >"$work/ready" && : >"$work/stall" && : >"$work/quit" && : >"$work/dfl"
  : >"$work/bact" && : >"$work/bmod" && : >"$work/bfirst" && : >"$work/bgap"
  idle="-"
  home="$work/warm-home"
  if [ "$mode" = warm ]; then rm -rf "$home"; fi
  # Run 0 of a warm set only makes the home; a cold set starts at 1.
  if [ "$mode" = warm ]; then i=0; else i=1; fi
  while [ "$i" -le "$RUNS" ]; do
    if [ "$mode" = cold ]; then home="$work/cold-home-$i"; fi
    [ -d "$home/runtime" ] || new_home "$settings" "$home"
    [ -d "$home/Pictures" ] || cp -R "$work/photos" "$home/Pictures"
    ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZELK_STARTUP_TRACE=1 $(pin_prefix "$cores") "$vintrel" \
      >/dev/null 2>"$work/trace" &
    pid=$!
    wait_for " stall " "$work/trace" "$pid" || { echo "launch failed:" >&2; cat "$work/trace" >&2; exit 1; }
    wait_for "browse: first screen complete" "$work/trace" "$pid" || echo "no first browse screen" >&2
    if [ "$i" -gt 0 ]; then
      grep -F "browse: activate end" "$work/trace" | head -n 1 | awk '{ print $1 }' >>"$work/bact"
      awk '/HMPluginMgr::startupPlugins>/ && !b { b = $1 } /browse: activate end/ && b && !done { print $1 - b; done = 1 }' \
        "$work/trace" >>"$work/bmod"
      grep -F "browse: first screen complete" "$work/trace" | head -n 1 | awk '{ print $1 }' >>"$work/bfirst"
      grep -F "browse: first screen complete" "$work/trace" | head -n 1 |
        sed -n 's/.*longest main-thread gap \([0-9]*\) ms.*/\1/p' >>"$work/bgap"
      grep -F "show splash screen end>" "$work/trace" | awk '{ print $1 }' >>"$work/splash"
      grep -F "did finish launching end>" "$work/trace" | awk '{ print $1 }' >>"$work/ready"
      grep -F " stall " "$work/trace" | awk '{ print $3 }' >>"$work/stall"
      awk '/did finish launching begin>/ { b = $1 } /did finish launching end>/ { print $1 - b }' "$work/trace" \
        >>"$work/dfl"
      if [ "$i" -eq 1 ]; then idle=$(idle_figures "$pid"); fi
      quit_ms "$pid" >>"$work/quit"
    else
      quit_ms "$pid" >/dev/null
    fi
    if [ "$mode" = cold ]; then rm -rf "$home"; fi
    i=$((i + 1))
  done
  set -- $idle
  printf "%-8s %-5s %8s %8s %6s %5s %7s %9s %9s %8s %6s %5s %7s %5s\n" "$cores" "$mode" "$(median <"$work/splash")" \
    "$(median <"$work/ready")" "$(median <"$work/stall")" "$(median <"$work/dfl")" "$(median <"$work/quit")" \
    "$(( ${1:-0} / 1024 ))MB" "$(( ${2:-0} / 1024 ))MB" "${3:--}ms" "$(median <"$work/bact")" \
    "$(median <"$work/bmod")" "$(median <"$work/bfirst")" "$(median <"$work/bgap")"
}

run_handover() {  # CORES
  cores=$1
  home="$work/handover-home"
  rm -rf "$home" && new_home "$settings" "$home"
  : >"$work/handover" && : >"$work/a.jpg" && : >"$work/b.jpg"
  ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZELK_STARTUP_TRACE=1 $(pin_prefix "$cores") "$vintrel" \
    >/dev/null 2>"$work/trace" &
  pid=$!
  wait_for " stall " "$work/trace" "$pid" || { echo "launch failed:" >&2; cat "$work/trace" >&2; exit 1; }
  failed=0
  i=1
  while [ "$i" -le "$RUNS" ]; do
    start=$(now_ms)
    ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" $(pin_prefix "$cores") "$vintrel" "$work/a.jpg" "$work/b.jpg" \
      >/dev/null 2>&1
    status=$?
    echo $(($(now_ms) - start)) >>"$work/handover"
    [ "$status" -eq 0 ] || failed=$((failed + 1))
    i=$((i + 1))
  done
  sleep 1  # the first one opens them on its own event loop
  handed=$(grep -c "fileOpenImpl $work/[ab].jpg" "$work/trace")
  quit_ms "$pid" >/dev/null
  printf "%-8s hand-over %6s ms   (%d of %d second starts failed; %d of %d files reached the first)\n" "$cores" \
    "$(median <"$work/handover")" "$failed" "$RUNS" "$handed" $((2 * RUNS))
}

run_darktable() {  # CORES
  cores=$1
  : >"$work/darktable" && : >"$work/darktable-drawn"
  i=1
  while [ "$i" -le "$RUNS" ]; do
    dir="$work/darktable-$i"
    mkdir -p "$dir"
    start=$(now_ms)
    $(pin_prefix "$cores") darktable --configdir "$dir" --cachedir "$dir/cache" --library :memory: \
      >"$dir/out" 2>&1 &
    pid=$!
    deadline=$((start + 120000))
    # Mapped: its main window is on the screen (still empty: it maps it before building its panels).
    until window=$(xdotool search --onlyvisible --pid "$pid" --name darktable 2>/dev/null | head -n 1) &&
      [ -n "$window" ]; do
      kill -0 "$pid" 2>/dev/null || { echo "darktable ended:" >&2; cat "$dir/out" >&2; return 1; }
      [ "$(now_ms)" -lt "$deadline" ] || { echo "darktable showed no window" >&2; kill -KILL "$pid"; return 1; }
      sleep 0.01
    done
    echo $(($(now_ms) - start)) >>"$work/darktable"
    # Drawn: the window shows its panels (more than 100 colours); each look costs about 50 ms.
    until [ "$(import -window "$window" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)" -gt 100 ] 2>/dev/null; do
      [ "$(now_ms)" -lt "$deadline" ] || { echo "darktable drew nothing" >&2; kill -KILL "$pid"; return 1; }
    done
    echo $(($(now_ms) - start)) >>"$work/darktable-drawn"
    # Not timed; once up it does not end on SIGTERM.
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    rm -rf "$dir"
    i=$((i + 1))
  done
  printf "%-8s darktable %s: main window mapped %6s ms, drawn %6s ms\n" "$cores" \
    "$(darktable --version 2>/dev/null | awk '/^this is darktable/ { print $4 }')" "$(median <"$work/darktable")" \
    "$(median <"$work/darktable-drawn")"
}

run_peer() {  # CORES ARGS...
  cores=$1
  shift
  : >"$work/exposed"
  idle="-"
  i=1
  while [ "$i" -le "$RUNS" ]; do
    $(pin_prefix "$cores") "$peer" "$@" >"$work/peer" 2>/dev/null &
    pid=$!
    wait_for " exposed" "$work/peer" "$pid" || { echo "peer failed" >&2; exit 1; }
    awk '{ print $1 }' "$work/peer" >>"$work/exposed"
    if [ "$i" -eq 1 ]; then idle=$(idle_figures "$pid"); fi
    quit_ms "$pid" >/dev/null
    i=$((i + 1))
  done
  set -- $idle
  printf "%-8s peer%-12s exposed %6s ms   RSS %5sMB  Pss %5sMB  CPU idle %sms\n" "$cores" "${peer_label}" \
    "$(median <"$work/exposed")" "$(( ${1:-0} / 1024 ))" "$(( ${2:-0} / 1024 ))" "${3:--}"
}

echo "Vintrel: $RUNS launches per row, medians (ms since the process started; RSS/Pss/CPU once per row)"
printf "%-8s %-5s %8s %8s %6s %5s %7s %9s %9s %8s %6s %5s %7s %5s\n" cores mode T_splash T_ready G DFL quit RSS Pss CPU/10s \
  B_act B_mod B_first B_gap
for cores in $CORE_SETS; do
  run_vintrel "$cores" cold
  run_vintrel "$cores" warm
done
echo "Hand-over: a second start with two files, launch to exit (medians)"
for cores in $CORE_SETS; do run_handover "$cores"; done
if command -v darktable >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  echo "Context: darktable to its main window (medians)"
  for cores in $CORE_SETS; do run_darktable "$cores"; done
else
  echo "Context: darktable, xdotool or ImageMagick is not installed"
fi
echo "Peer: bare 1280 x 720 QMainWindow"
for cores in $CORE_SETS; do
  peer_label=""
  run_peer "$cores"
  peer_label=" --gl --vulkan"
  run_peer "$cores" --gl --vulkan
done
