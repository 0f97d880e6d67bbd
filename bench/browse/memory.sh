#!/bin/bash
# The memory of the first browse screen: the release Vintrel under a private X server opening its
# Pictures folder of N raw files never seen (rawgen --bench N 2048x1365, made in a scratch folder
# and deleted after), name sort, RUNS launches. Per launch at the trace's "browse: first screen
# complete" line (and again a second later, when the cells' late work is done): the process's peak
# resident set (VmHWM), its resident set then, and its anonymous part (RssAnon: the heap and
# pictures, not the mapped libraries), its proportional set (Pss: each page divided among the
# mappings that share it, so a page mapped twice, or shared with the X server, counts once) and
# the catalogue file's mapped pages (every mapping of it counted, as the resident set counts
# them). The peer over exactly the files of the first screen, at its
# cell size: exiftool -b -PreviewImage -w, then vipsthumbnail of the extracted previews
# (VIPS_CONCURRENCY = the processors), its peak resident set the larger of the two commands'
# (bench/peakmem.py: the kernel's high-water mark of each command and its children, and the
# largest proportional set seen while it ran).
# With SMAPS=PREFIX each launch's /proc/PID/smaps at the line is kept as PREFIX.RUN (where it went).
# usage: bench/browse/memory.sh BUILD [N] [RUNS]   (a release tree with Vintrel, qvsettings)
#   CORES=0-7 bench/browse/memory.sh build/release 10000 3
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" bash "$0" "$@"; fi
. "$here/../lib.sh"
bench_build "memory.sh BUILD [N] [RUNS]" "${1:-}"
n=${2:-10000}
runs=${3:-3}
cores=${CORES:-0-7}
vintrel="$build/app/Vintrel"
qs="$build/tools/qvsettings/qvsettings"
for tool in "$vintrel" "$qs"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
bench_require "libimage-exiftool-perl libvips-tools" exiftool vipsthumbnail
bench_work
bench_machine
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_XCB_GL_INTEGRATION=none
/usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$work/Pictures" --bench "$n" 2048x1365 >/dev/null
workers=$(taskset -c "$cores" nproc)

mib() { awk -v k="$1" '$1 == k":" { print int($2 / 1024) }' "/proc/$2/status"; }
pss() { awk '$1 == "Pss:" { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"; }
# The resident pages of every mapping of the catalogue file, and how many mappings there are.
catalogue_maps() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { inside = ($NF ~ /\/catalog\.sqlite$/); if (inside) n++ }
       inside && $1 == "Rss:" { kib += $2 }
       END { printf "%.1f (%d)", kib / 1024, n }' "/proc/$1/smaps"
}

echo
echo "processors $cores ($workers), N = $n:"
echo "| launch | open to first screen ms | cells | peak MiB | resident MiB | anonymous MiB | proportional MiB | catalogue maps MiB (maps) | peak 1 s later MiB | anonymous 1 s later MiB | load |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for run in $(seq 1 "$runs"); do
  export ZELK_HOME="$work/home-$run" XDG_RUNTIME_DIR="$work/runtime-$run"
  mkdir -p "$ZELK_HOME" && mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  mv "$work/Pictures" "$ZELK_HOME/Pictures"
  "$qs" set BrowseSortType 4 --as int >/dev/null
  "$qs" set BrowseSortAscending true --as bool >/dev/null
  cat "$ZELK_HOME/Pictures"/* >/dev/null
  l0=$(bench_load)
  trace="$work/trace"
  rm -f "$trace"
  bench_first_screen "$cores" "$vintrel" "$trace"
  hwm=$(mib VmHWM "$pid") rss=$(mib VmRSS "$pid") anon=$(mib RssAnon "$pid") prop=$(pss "$pid")
  maps=$(catalogue_maps "$pid")
  if [ -n "${SMAPS:-}" ]; then cp "/proc/$pid/smaps" "$SMAPS.$run"; fi
  sleep 1
  hwm1=$(mib VmHWM "$pid") anon1=$(mib RssAnon "$pid")
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  set -- $(echo "$line" | sed -n 's/.*first screen complete \([0-9]*\) ms, \([0-9]*\) cells.*/\1 \2/p')
  echo "| $run | $1 | $2 | $hwm | $rss | $anon | $prop | $maps | $hwm1 | $anon1 | $l0 |"
  sed -n 's/.*browse: cell \([0-9]*\) \(-\{0,1\}[0-9]*\) \(-\{0,1\}[0-9]*\) \([0-9]*\) \([0-9]*\) \(.*\)$/\4 \5 \6/p' \
    "$trace" >"$work/cells"
  mv "$ZELK_HOME/Pictures" "$work/Pictures"
  rm -rf "$ZELK_HOME" "$XDG_RUNTIME_DIR"
done

# The peer over the last launch's visible files (their paths now under the scratch folder).
sed "s|^[0-9]* [0-9]* .*/Pictures/|$work/Pictures/|" "$work/cells" >"$work/files.txt"
size=$(head -1 "$work/cells" | awk '{ print $1 "x" $2 }')
files=$(wc -l <"$work/files.txt")
rm -rf "$work/peer" && mkdir -p "$work/peer"
extract=$(/usr/bin/python3 "$here/../peakmem.py" taskset -c "$cores" exiftool -q -b -PreviewImage \
  -w "$work/peer/%f.jpg" -@ "$work/files.txt" 2>/dev/null)
thumbs=$(/usr/bin/python3 "$here/../peakmem.py" env VIPS_CONCURRENCY="$workers" taskset -c "$cores" \
  bash -c "vipsthumbnail -s $size -o '$work/peer/%s-t.jpg' '$work'/peer/*.jpg")
echo
echo "peer over the $files visible files at $size: exiftool $extract; vipsthumbnail $thumbs"
