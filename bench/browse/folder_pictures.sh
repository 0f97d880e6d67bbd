#!/bin/bash
# Folder pictures found in the background: a catalogued tree of FOLDERS folders with PHOTOS small
# JPEGs each under Pictures/tree; the release Vintrel under a private X server, pinned to CORES at
# nice 10, opens the tree's cell; the time from the grid filled to "sources: discovery done" (each
# shown folder explored for its first photo) and the folders pictured. Floor on the same
# processors: `find -type f -name '*.jpg' | sort` of the same tree (listing it all once).
# usage: bench/browse/folder_pictures.sh BUILD [FOLDERS] [PHOTOS]   (a release tree)
#   CORES=2-3 bench/browse/folder_pictures.sh build/release 2000 10
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" bash "$0" "$@"; fi
. "$here/../lib.sh"
bench_build "folder_pictures.sh BUILD [FOLDERS] [PHOTOS]" "${1:-}"
folders=${2:-2000}
photos=${3:-10}
cores=${CORES:-2-3}
vintrel="$build/app/Vintrel"
qc="$build/tools/qvcatalog/qvcatalog"
for tool in "$vintrel" "$qc"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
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
now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_line() {
  local deadline=$(($(now_ms) + $2 * 1000))
  until grep -qF -- "$1" "$work/trace"; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo "no \"$1\" in time" >&2; exit 1; }
    sleep 0.05
  done
}

load_before=$(bench_load)
ZELK_STARTUP_TRACE=1 taskset -c "$cores" nice -n 10 "$vintrel" >"$work/stdout" 2>"$work/trace" &
pid=$!
wait_line "browse: first screen complete" 300
# Pictures is shown: the tree's cell opened with a double click.
cell=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/Pictures/tree$" "$work/trace" | tail -n 1)
[ -n "$cell" ] || { echo "no cell of the tree" >&2; exit 1; }
read -r x y w h < <(echo "$cell" | awk '{ print $5, $6, $7, $8 }')
mark=$(wc -l <"$work/trace")
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
after() { tail -n +"$mark" "$work/trace"; }
deadline=$(($(now_ms) + 900000))
until after | grep -qF "sources: discovery done"; do
  [ "$(now_ms)" -lt "$deadline" ] || { echo "no discovery in time" >&2; exit 1; }
  sleep 0.1
done
filled=$(after | grep -F "browse: grid filled" | head -n 1 | awk '{ print $1 }')
shown=$(after | grep -F "browse: grid filled" | head -n 1 | awk '{ print $NF }')
done_at=$(after | grep -F "sources: discovery done" | head -n 1 | awk '{ print $1 }')
pictured=$(after | grep -cF "sources: folder preview " || true)
load_after=$(bench_load)
kill -TERM "$pid"
wait "$pid" || true

floor_start=$(now_ms)
taskset -c "$cores" nice -n 10 find "$tree" -type f -name '*.jpg' | sort >/dev/null
floor_ms=$(($(now_ms) - floor_start))
echo
echo "| what | folders x photos | cells listed | pictured | ms | load before/after |"
echo "|---|---:|---:|---:|---:|---|"
echo "| Vintrel discovery (grid filled to done), cores $cores nice 10 | $folders x $photos | $shown | $pictured | $((done_at - filled)) | $load_before / $load_after |"
echo "| find -type f -name '*.jpg' \| sort, cores $cores nice 10 | $folders x $photos | | | $floor_ms | $(bench_load) |"
