#!/bin/bash
# The thumbnails of a catalogued folder made in the background: N raw files (rawgen --bench N
# 2048x1365) catalogued with preview policy 1 ("Minimal", qvcatalog add --policy 1), then the
# release Vintrel under a private X server, pinned to CORES, shows the folder; the time from the
# launch until the watched-content cache ("WatchedContent.db", read with sqlite3 every 250 ms)
# holds N thumbnails (kind 8), the thumbnails per second, the process's CPU time then, and the
# first screen's longest main-thread gap (from the start-up trace). The grid is not scrolled.
# Peer on the same processors: exiftool -b -PreviewImage -w of all files, then vipsthumbnail
# -s 160x120 of the extracted previews through xargs -P <the processors>.
# usage: bench/browse/catalog_previews.sh BUILD [N]     (a release tree with Vintrel, qvcatalog)
#   CORES=2-9 bench/browse/catalog_previews.sh build/release 10000
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" bash "$0" "$@"; fi
. "$here/../lib.sh"
bench_build "catalog_previews.sh BUILD [N]" "${1:-}"
n=${2:-10000}
cores=${CORES:-2-9}
vintrel="$build/app/Vintrel"
qc="$build/tools/qvcatalog/qvcatalog"
for tool in "$vintrel" "$qc"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
bench_require "sqlite3 libimage-exiftool-perl libvips-tools" sqlite3 exiftool vipsthumbnail
bench_work
bench_machine
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_XCB_GL_INTEGRATION=none XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
pictures="$ZELK_HOME/Pictures"
/usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$pictures" --bench "$n" 2048x1365 >/dev/null
"$qc" add --policy 1 "$pictures" >/dev/null
workers=$(taskset -c "$cores" nproc)
hz=$(getconf CLK_TCK)
now_ms() { echo $(($(date +%s%N) / 1000000)); }

load_before=$(bench_load)
start=$(now_ms)
ZELK_STARTUP_TRACE=1 taskset -c "$cores" "$vintrel" >"$work/stdout" 2>"$work/trace" &
pid=$!
db="$ZELK_HOME/.local/share/Zelk/DovraBrowseCache/WatchedContent.db"
count=0
deadline=$((start + 900000))
while [ "$count" -lt "$n" ] && [ "$(now_ms)" -lt "$deadline" ]; do
  sleep 0.25
  [ -f "$db" ] && count=$(sqlite3 "file:$db?mode=ro" "SELECT count(*) FROM entry WHERE kind = 8" 2>/dev/null || echo "$count")
done
done_ms=$(($(now_ms) - start))
read -r utime stime < <(awk '{ print $14, $15 }' "/proc/$pid/stat")
load_after=$(bench_load)
kill -TERM "$pid"
wait "$pid" || true
gap=$(sed -n 's/.*browse: first screen complete .* longest main-thread gap \([0-9]*\) ms.*/\1/p' "$work/trace" | head -n 1)
echo
echo "| what | thumbnails | wall ms | thumbnails/s | process CPU ms | first screen's longest gap ms | load before/after |"
echo "|---|---:|---:|---:|---:|---:|---|"
echo "| Vintrel, policy 1, cores $cores | $count | $done_ms | $((count * 1000 / (done_ms > 0 ? done_ms : 1))) | $(((utime + stime) * 1000 / hz)) | ${gap:-?} | $load_before / $load_after |"

# The peer over the same files on the same processors.
mkdir -p "$work/extracted" "$work/thumbs"
load_before=$(bench_load)
peer_start=$(now_ms)
taskset -c "$cores" exiftool -q -b -PreviewImage -w "$work/extracted/%f.jpg" "$pictures" >/dev/null 2>&1 || true
find "$work/extracted" -name '*.jpg' -print0 |
  taskset -c "$cores" xargs -0 -P "$workers" -n 50 vipsthumbnail -s 160x120 -o "$work/thumbs/%s.jpg"
peer_ms=$(($(now_ms) - peer_start))
made=$(find "$work/thumbs" -name '*.jpg' | wc -l)
echo "| exiftool + vipsthumbnail -P $workers, cores $cores | $made | $peer_ms | $((made * 1000 / (peer_ms > 0 ? peer_ms : 1))) | | | $load_before / $(bench_load) |"
