# Shared start of the benchmark scripts (bench/*/run.sh source it): the build folder and qvtool,
# the tools a run needs, a scratch work folder with its own ZELK_HOME, and the machine line.
# Scripts set `set -euo pipefail` themselves, then: . "$(dirname "$0")/../lib.sh"
# shellcheck shell=bash

# bench_build USAGE FOLDER: sets `build` (absolute) and `qv` (its qvtool); stops with the usage
# when the folder is missing.
bench_build() {
  local usage=$1
  if [ -z "${2:-}" ] || [ ! -d "$2" ]; then
    echo "usage: $usage" >&2
    exit 2
  fi
  build=$(cd "$2" && pwd)
  qv="$build/tools/qvtool/qvtool"
  [ -x "$qv" ] || { echo "qvtool is not built in $build (build the qvtool target)" >&2; exit 1; }
}

# The source tree, found when this file is sourced (before a script changes folder).
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# bench_testdata: sets `testdata` to the public test files: ZELK_TESTDATA_DIR when set, else the
# tree's tests/data.
bench_testdata() {
  testdata=${ZELK_TESTDATA_DIR:-$bench_root/tests/data}
}

# bench_require "DEBIAN PACKAGES" TOOL...: stops when one of the tools is not on PATH.
bench_require() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: $packages)" >&2; exit 1; }
  done
}

# bench_work: a new work folder (`work`, removed on exit) with ZELK_HOME inside it, made current.
bench_work() {
  work=$(mktemp -d)
  # shellcheck disable=SC2064  # the folder is fixed now
  trap "rm -rf '$work'" EXIT
  export ZELK_HOME="$work/home"
  mkdir -p "$ZELK_HOME"
  cd "$work" || exit 1
}

# bench_photograph [--deep]: writes in.ppm, a 6000 x 4000 (24 MP) photograph-like picture (smooth
# gradients with fine detail and noise, so the coders have a photograph's work), into the current
# folder; --deep also writes in16.ppm, the same picture at 16 bits. The same bytes every time.
bench_photograph() {
  /usr/bin/python3 - "${1:-}" <<'PY'
import sys
import numpy as np
h, w = 4000, 6000
y, x = np.mgrid[0:h, 0:w].astype(np.float32)
rng = np.random.default_rng(1)
r = 128 + 100 * np.sin(x / 700) * np.cos(y / 500)
g = 128 + 90 * np.sin((x + y) / 900)
b = 128 + 80 * np.cos(x / 300 - y / 800)
img = np.stack([r, g, b], axis=2) + 6 * np.sin(x / 3)[..., None] * np.cos(y / 5)[..., None]
img += rng.normal(0, 4, img.shape)
open("in.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + np.clip(img, 0, 255).astype(np.uint8).tobytes())
if sys.argv[1] == "--deep":
    deep = np.clip(img * 257, 0, 65535).astype(">u2")
    open("in16.ppm", "wb").write(b"P6\n%d %d\n65535\n" % (w, h) + deep.tobytes())
PY
}

# bench_machine: one line on the machine the figures come from.
bench_machine() {
  echo "machine: $(getconf _NPROCESSORS_ONLN) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# bench_cpu JSON...: a markdown table of hyperfine's JSON exports: each command's mean wall time
# and its user and system CPU time (on a loaded machine the CPU times are the figures to compare).
bench_cpu() {
  /usr/bin/python3 - "$@" <<'PY'
import json
import sys
print("| command | mean wall (s) | user CPU (s) | system CPU (s) |")
print("|---|---:|---:|---:|")
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        print(f"| {r['command']} | {r['mean']:.3f} | {r['user']:.3f} | {r['system']:.3f} |")
PY
}

# bench_magick_room IMAGES W H: lets ImageMagick hold IMAGES pictures of W x H for one script.
# It keeps every picture at 16 bits per sample (8 bytes a pixel) in its pixel cache, which its
# resource policy caps (Debian's: 256 MiB of memory and 1 GiB of disk). A policy of the work
# folder's own (MAGICK_CONFIGURE_PATH, read before the system's) keeps the memory at 1 GiB and lets
# the rest go to a disk cache in the work folder; the system's policy file is left alone. Stops
# when the work folder lacks the room. Call after bench_work.
bench_magick_room() {
  local images=$1 w=$2 h=$3 need_mb free_mb
  export MAGICK_TMPDIR="$work" MAGICK_CONFIGURE_PATH="$work/magick"
  need_mb=$((images * w * h * 8 / 1048576))
  mkdir -p "$work/magick"
  cat >"$work/magick/policy.xml" <<XML
<policymap>
  <policy domain="resource" name="memory" value="1GiB"/>
  <policy domain="resource" name="map" value="1GiB"/>
  <policy domain="resource" name="disk" value="$((need_mb + 1024))MiB"/>
  <policy domain="resource" name="area" value="$((images * w * h * 2))"/>
  <policy domain="resource" name="width" value="$((w > 16384 ? w : 16384))"/>
  <policy domain="resource" name="height" value="$((h > 16384 ? h : 16384))"/>
</policymap>
XML
  free_mb=$(df -Pm "$work" | awk 'NR == 2 { print $4 }')
  if [ "$need_mb" -gt "$((free_mb - 1024))" ]; then
    echo "$images pictures of ${w} x ${h} need ${need_mb} MB of ImageMagick's disk cache; $work has ${free_mb} MB free" >&2
    exit 1
  fi
}

# bench_drop_pages DIR: drops the page cache of every file below DIR (posix_fadvise, never a
# machine-wide drop), so the next read comes from the disk.
bench_drop_pages() {
  /usr/bin/python3 - "$1" <<'PY'
import os, sys
for dirpath, _, files in os.walk(sys.argv[1]):
    for name in files:
        fd = os.open(os.path.join(dirpath, name), os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
}

# bench_load: the one-minute load average.
bench_load() { cut -d' ' -f1 /proc/loadavg; }

# bench_first_screen CORES VINTREL TRACE: the program started pinned to CORES with its start-up trace
# in TRACE, waited for until its first browse screen (300 s at most); pid and line (the trace's
# "browse: first screen complete" line) are set.
bench_first_screen() {
  local deadline
  ZELK_STARTUP_TRACE=1 taskset -c "$1" "$2" >/dev/null 2>"$3" &
  pid=$!
  deadline=$(($(date +%s) + 300))
  until line=$(grep -m1 'browse: first screen complete' "$3" 2>/dev/null); do
    kill -0 "$pid" 2>/dev/null || { echo "Vintrel ended:" >&2; tail -20 "$3" >&2; exit 1; }
    [ "$(date +%s)" -lt "$deadline" ] || { echo "no first screen in 300 s" >&2; kill -KILL "$pid"; exit 1; }
    sleep 0.02
  done
}
