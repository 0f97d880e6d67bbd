#!/bin/bash
# Folder pictures found in the background: a catalogued tree of FOLDERS folders with PHOTOS small
# JPEGs each under Pictures/tree; the release Vintrel under a private X server, pinned to CORES at
# nice 10, opens the tree's cell; the time from the grid filled to "sources: discovery done" (each
# shown folder explored for its first photo), the folders pictured and the main thread's longest
# gap from the discovery's start to its end (with what held it), and from the navigation's first
# screen complete to the end (the stretch the discovery has to itself). Floor on the same
# processors: `find -type f -name '*.jpg' | sort` of the same tree (listing it all once).
# usage: bench/browse/folder_pictures.sh BUILD [FOLDERS] [PHOTOS]   (a release tree)
#   CORES=2-3 bench/browse/folder_pictures.sh build/release 2000 10
#   KEEP_TRACE=FILE keeps the program's start-up trace there.
#   PERF_DATA=FILE records the program with perf (call graphs, scheduler switches) from the
#   double click to the gap line, into FILE.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" --window-manager bash "$0" "$@"; fi
. "$here/../lib.sh"
bench_build "folder_pictures.sh BUILD [FOLDERS] [PHOTOS]" "${1:-}"
folders=${2:-2000}
photos=${3:-10}
cores=${CORES:-2-3}
vintrel="$build/app/Vintrel"
qc="$build/tools/qvcatalog/qvcatalog"
qs="$build/tools/qvsettings/qvsettings"
for tool in "$vintrel" "$qc" "$qs"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
bench_require "xdotool" xdotool
bench_work
bench_machine
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_XCB_GL_INTEGRATION=none XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
tree="$ZELK_HOME/Pictures/tree"
/usr/bin/python3 - "$tree" "$folders" "$photos" <<'PY'
import os, sys
from PIL import Image
tree, folders, photos = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(tree, exist_ok=True)
seed = os.path.join(tree, ".seed.jpg")
Image.new("RGB", (64, 48), (90, 140, 60)).save(seed, quality=80)
data = open(seed, "rb").read()
os.remove(seed)
for f in range(folders):
    d = os.path.join(tree, "f%05d" % f)
    os.makedirs(d)
    for p in range(photos):
        with open(os.path.join(d, "p%02d.jpg" % p), "wb") as out:
            out.write(data)
PY
"$qc" add "$tree" >/dev/null
# A user who has met the greeting and last browsed Pictures, where the tree's cell is opened.
"$qs" set DidShowDoubleClickDlg true --as bool >/dev/null
"$qs" set ShowFirstRun/ShowFirstRunBrowse false --as bool >/dev/null
"$qs" set LastBrowsedPathBM "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>v</key><integer>1</integer><key>path</key><string>$ZELK_HOME/Pictures</string><key>folder</key><true/></dict></plist>" --as bytes >/dev/null
now_ms() { echo $(($(date +%s%N) / 1000000)); }

load_before=$(bench_load)
ZELK_STARTUP_TRACE=1 taskset -c "$cores" nice -n 10 "$vintrel" >"$work/stdout" 2>"$work/trace" &
pid=$!
deadline=$(($(now_ms) + 900000))
# Pictures shown (its cells traced again as the window settles): the tree's cell double-clicked.
until grep -qF "browse: first screen complete" "$work/trace"; do
  [ "$(now_ms)" -lt "$deadline" ] || { echo "no first screen" >&2; exit 1; }
  sleep 0.1
done
sleep 2
cell=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/Pictures/tree$" "$work/trace" | tail -n 1)
[ -n "$cell" ] || { echo "no cell of the tree" >&2; exit 1; }
read -r x y w h < <(echo "$cell" | awk '{ print $5, $6, $7, $8 }')
perf_pid=
if [ -n "${PERF_DATA:-}" ]; then
  perf record -q -F ${PERF_HZ:-4000} --call-graph ${PERF_CALLS:-fp} -e cpu-clock -e sched:sched_switch -p "$pid" -o "$PERF_DATA" 2>/dev/null &
  perf_pid=$!
  sleep 1
fi
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
until grep -qF "browse: location 1 $tree" "$work/trace"; do
  [ "$(now_ms)" -lt "$deadline" ] || { echo "the tree was not opened" >&2; exit 1; }
  sleep 0.1
done
mark=$(grep -nF "browse: location 1 $tree" "$work/trace" | head -n 1 | cut -d: -f1)
after() { tail -n +"$mark" "$work/trace"; }
until after | grep -qF "sources: discovery done"; do
  [ "$(now_ms)" -lt "$deadline" ] || { echo "no discovery in time" >&2; exit 1; }
  sleep 0.1
done
# The main thread's longest gap from the discovery's start to its end, written once it ends.
until after | grep -qF "sources: discovery longest main-thread gap"; do
  [ "$(now_ms)" -lt "$deadline" ] || { echo "no gap line in time" >&2; exit 1; }
  sleep 0.1
done
[ -z "$perf_pid" ] || { kill -INT "$perf_pid"; wait "$perf_pid" || true; }
gap=$(after | grep -F "sources: discovery longest main-thread gap" | head -n 1 | sed 's/.*main-thread gap //')
filled=$(after | grep -F "browse: grid filled" | head -n 1 | awk '{ print $1 }')
shown=$(after | grep -F "browse: grid filled" | head -n 1 | awk '{ print $NF }')
done_at=$(after | grep -F "sources: discovery done" | head -n 1 | awk '{ print $1 }')
pictured=$(after | grep -cF "sources: folder preview " || true)
load_after=$(bench_load)
kill -TERM "$pid"
wait "$pid" || true
[ -z "${KEEP_TRACE:-}" ] || cp "$work/trace" "$KEEP_TRACE"

floor_start=$(now_ms)
taskset -c "$cores" nice -n 10 find "$tree" -type f -name '*.jpg' | sort >/dev/null
floor_ms=$(($(now_ms) - floor_start))
echo
echo "| what | folders x photos | cells listed | pictured | ms | load before/after |"
echo "|---|---:|---:|---:|---:|---|"
echo "| Vintrel discovery (grid filled to done), cores $cores nice 10 | $folders x $photos | $shown | $pictured | $((done_at - filled)) | $load_before / $load_after |"
echo "| find -type f -name '*.jpg' \| sort, cores $cores nice 10 | $folders x $photos | | | $floor_ms | $(bench_load) |"
echo
echo "main thread's longest gap during the discovery: $gap"
