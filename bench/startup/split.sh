#!/bin/sh
# Where the start to the splash goes: Vintrel (release build) launched RUNS times with a fresh
# ZELK_HOME, pinned to CORES, alternating with the bare-window peer (--gl --vulkan) on the same
# processors under one private X server. Medians, in milliseconds, of each step of the start-up
# trace up to "show splash screen end>", and of the peer's own steps (its standard error: the
# application made, the OpenGL context, the Vulkan instance; standard output: the window exposed);
# then the shared libraries each had mapped at that point and the load average. With
# HOME_KIND=used every launch reuses one home that a first launch made (a returning user's start:
# the first start's own work, such as writing the settings' defaults, is not in it).
#   [HOME_KIND=fresh|used] bench/startup/split.sh [BUILD] [RUNS] [CORES]   (defaults: build/release, 9, 0,1)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" sh "$0" "$@"; fi
build=${1:-$root/build/release}
runs=${2:-9}
cores=${3:-0,1}
vintrel="$build/app/Vintrel"
peer="$build/bench/startup/bare_window"
[ -x "$vintrel" ] && [ -x "$peer" ] || { echo "no $vintrel or $peer (-DZELK_BUILD_BENCH=ON)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/startup-split.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled:

. "$here/common.sh"
libraries() { grep -o '/[^ ]*\.so[.0-9]*$' "/proc/$1/maps" 2>/dev/null | sort -u | wc -l; }
# The steps, each the trace line that ends it (the first line holding the text).
steps="HMApplication::initialize>|HMApplication setupUI for Main window>|HMMainWindow productName>|HMMainWindow initializeOpenGL>|HMMainWindow initializeVulkan>|QVCoreGraphicsDeviceManager::initialize>|HMMainWindow initializeCMS>|HMMainWindow HMSoftProof>|HMApplication initialise QVLumora>|HMApplication posting splash screen event>|show splash screen end>"
names="start: exec, libraries, main's steps|InitializeUI (log, locale, theme, fonts)|the main window made|setupUI to the graphics checks|OpenGL 3.3 probe|Vulkan 1.1 instance (its thread awaited)|devices, accelerators|colour management|camera, menus, print, icon, raw filter|raw engine (files, version)|the splash shown"

kind=${HOME_KIND:-fresh}
if [ "$kind" = used ]; then
  # The first launch makes the home; it runs until its launch has settled before it is ended.
  home="$work/home-used"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZELK_STARTUP_TRACE=1 taskset -c "$cores" "$vintrel" \
    >/dev/null 2>"$work/trace" &
  pid=$!
  wait_for "show splash screen end>" "$work/trace" "$pid" || echo "the first launch showed no splash" >&2
  sleep 4
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
fi
i=1
while [ "$i" -le "$runs" ]; do
  [ "$kind" = used ] || home="$work/home-$i"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZELK_STARTUP_TRACE=1 taskset -c "$cores" "$vintrel" \
    >/dev/null 2>"$work/trace" &
  pid=$!
  if wait_for "show splash screen end>" "$work/trace" "$pid"; then
    libraries "$pid" >>"$work/ours-libs"
    echo "$steps" | tr '|' '\n' | while read -r step; do
      grep -F -- "$step" "$work/trace" | head -n 1 | awk '{ print $1 }'
    done | paste -sd' ' >>"$work/ours"
  else
    echo "run $i: no splash" >&2
  fi
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ "$kind" = used ] || rm -rf "$home"
  taskset -c "$cores" "$peer" --gl --vulkan >"$work/exposed" 2>"$work/steps" &
  pid=$!
  if wait_for " exposed" "$work/exposed" "$pid"; then
    libraries "$pid" >>"$work/peer-libs"
    echo "$(awk '$2 == "app" { a = $1 } $2 == "gl" { g = $1 } $2 == "vulkan" { v = $1 } END { print a, g, v }' \
      "$work/steps") $(awk '{ print $1 }' "$work/exposed")" >>"$work/peer"
  fi
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$(cut -d' ' -f1 /proc/loadavg)" >>"$work/load"
  i=$((i + 1))
done

median_column() { awk -v c="$2" '{ print $c }' "$1" | median; }  # FILE COLUMN
echo "Vintrel to its splash ($kind home), $runs launches on processors $cores, load average $(sort -g "$work/load" | head -n 1) to $(sort -g "$work/load" | tail -n 1)"
echo "| step (ends at the trace line) | median end | median length |"
echo "|---|---:|---:|"
prev=0
n=1
echo "$names" | tr '|' '\n' | while read -r name; do
  # Each step's own length is the median of its per-run differences.
  len=$(awk -v c="$n" '{ p = c > 1 ? $(c - 1) : 0; print $c - p }' "$work/ours" | median)
  echo "| $name | $(median_column "$work/ours" "$n") | $len |"
  n=$((n + 1))
done
echo "libraries mapped at the splash: $(median_column "$work/ours-libs" 1)"
echo
echo "Peer (bare_window --gl --vulkan), the same launches"
echo "| step | median end |"
echo "|---|---:|"
echo "| QApplication made | $(median_column "$work/peer" 1) |"
echo "| OpenGL 3.3 context | $(median_column "$work/peer" 2) |"
echo "| Vulkan 1.1 instance | $(median_column "$work/peer" 3) |"
echo "| window exposed | $(median_column "$work/peer" 4) |"
echo "libraries mapped at the exposure: $(median_column "$work/peer-libs" 1)"
