#!/usr/bin/env bash
# The preview service against its peer in interleaved rounds, for a machine shared with other
# work: each round runs every command once (the order turned about each round), on the same
# processors, and prints per command the load average at its start, its wall time, its processor
# time (user + system, also per file), its peak resident set (the largest of the command's
# processes: for the peer, exiftool's or one vipsthumbnail's) and what `qvpreview bench` says of
# itself. One warm-up of
# each command first (the catalogue's keys, the page cache). The files are deleted at the end.
#   raw COUNT WxH          qvpreview bench over COUNT rawgen.py raws (CR2 and DNG alternating) against
#                          exiftool -b -PreviewImage -w (one batch) + vipsthumbnail -s BOX via xargs -P
#   jpeg COUNT WxH         qvpreview bench over COUNT photographs (copies of one) against vipsthumbnail
#   first-screen COUNT WxH qvpreview bench --first-screen 60, warm and --cold, against the peer over the 60
# The peer runs at nice 0 and at nice 10 (our workers' nice).
# Usage: CPUS=2,3 BOX=640x640 bench/previews/rounds.sh BUILD-FOLDER raw|jpeg|first-screen COUNT WxH [ROUNDS]
#        (CPUS: the taskset list, 2,3 by default; workers: processors - 2 from three on, else 2;
#        BOX: the previews' size, 640x640 by default, 256x256 for the thumbnails' row)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "rounds.sh BUILD-FOLDER raw|jpeg|first-screen COUNT WxH [ROUNDS]" "${1:-}"
kind=${2:?kind}
count=${3:?count}
size=${4:?size}
rounds=${5:-3}
cpus=${CPUS:-2,3}
box=${BOX:-640x640}
qp="$build/tools/qvpreview/qvpreview"
[ -x "$qp" ] || { echo "qvpreview is not built in $build (build the qvpreview target)" >&2; exit 1; }
bench_require "libimage-exiftool-perl, libvips-tools, imagemagick, time" exiftool vipsthumbnail convert taskset /usr/bin/time
bench_work
mkdir -p files ref thumbs
case $kind in
  raw | first-screen) /usr/bin/python3 "$here/../../tests/fixtures/rawgen.py" "$work/files" --bench "$count" "$size" >/dev/null ;;
  jpeg)
    convert -seed 1 -size "$size" plasma:fractal -attenuate 0.3 +noise Gaussian -quality 92 files/p0000.jpg
    for i in $(seq 1 $((count - 1))); do cp files/p0000.jpg "files/p$(printf %04d "$i").jpg"; done
    ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
ncpu=$(taskset -c "$cpus" nproc)
workers=$(( ncpu >= 3 ? ncpu - 2 : 2 ))
visible=(files/*)
printf '%s\n' "${visible[@]:0:60}" > first60
bench_machine
echo "$count $kind files of $size ($(du -sh files | cut -f1)), previews of $box, processors $cpus, $workers workers, $rounds rounds"

extract="exiftool -q -b -PreviewImage -w! ref/%f.%e.jpg"
thumbs="VIPS_CONCURRENCY=1 xargs -P $workers -n 16 vipsthumbnail -s $box -o $work/thumbs/%s.png"
names=()
cmds=()
counts=()
add() { names+=("$1"); cmds+=("$2"); counts+=("${3:-$count}"); }
case $kind in
  raw)
    add "ours" "$qp bench files --size $box --threads $workers"
    add "peer" "$extract files/* && ls ref/*.jpg | $thumbs"
    add "peer nice 10" "nice -n 10 bash -c '$extract files/* && ls ref/*.jpg | $thumbs'"
    ;;
  jpeg)
    add "ours" "$qp bench files --size $box --threads $workers"
    add "peer" "ls files/*.jpg | VIPS_CONCURRENCY=1 xargs -P $workers -n 8 vipsthumbnail -s $box -o $work/thumbs/%s.png"
    add "peer nice 10" "nice -n 10 bash -c 'ls files/*.jpg | VIPS_CONCURRENCY=1 xargs -P $workers -n 8 vipsthumbnail -s $box -o $work/thumbs/%s.png'"
    ;;
  first-screen)
    add "ours warm" "$qp bench files --size $box --threads $workers --first-screen 60"
    add "ours --cold" "$qp bench files --size $box --threads $workers --first-screen 60 --cold"
    add "peer over 60" "rm -rf ref && mkdir ref && $extract \$(cat first60) && ls ref/*.jpg | VIPS_CONCURRENCY=1 xargs -P $workers -n 4 vipsthumbnail -s $box -o $work/thumbs/%s.png" 60
    add "peer over 60 nice 10" "nice -n 10 bash -c 'rm -rf ref && mkdir ref && $extract \$(cat first60) && ls ref/*.jpg | VIPS_CONCURRENCY=1 xargs -P $workers -n 4 vipsthumbnail -s $box -o $work/thumbs/%s.png'" 60
    ;;
esac

# run INDEX ROUND: one timed run of a command; prints its row.
run() {
  local i=$1 round=$2 load out
  load=$(cut -d' ' -f1 /proc/loadavg)
  rm -f time.txt
  out=$(taskset -c "$cpus" /usr/bin/time -f '%e %U %S %M' -o time.txt bash -c "${cmds[$i]}" 2>/dev/null | tail -n 1 || true)
  [ "$round" = warm-up ] && return 0
  /usr/bin/python3 - "$round" "${names[$i]}" "$load" "${counts[$i]}" "$(cat time.txt)" "$out" <<'PY'
import json, sys
rnd, name, load, files, t, out = sys.argv[1:7]
wall, user, sys_, peak = (float(x) for x in t.split()[-4:])
cpu = user + sys_
own = ""
try:
    j = json.loads(out)
    keys = ["files_per_s", "first_screen_ms", "visible_p50_ms", "visible_p99_ms", "cpu_s", "max_rss_mb",
            "end_cache_mb", "end_heap_used_mb", "end_heap_free_mb", "end_rss_anon_mb", "end_rss_file_mb"]
    own = ", ".join(f"{k} {j[k]:.4g}" if isinstance(j[k], float) else f"{k} {j[k]}" for k in keys if k in j)
except ValueError:
    pass
print(f"| {rnd} | {name} | {load} | {wall:.2f} s | {cpu:.2f} s | {1000 * cpu / int(files):.1f} ms | {int(files) / wall:.1f} | "
      f"{peak / 1024:.1f} MiB | {own} |")
PY
}

for i in "${!cmds[@]}"; do run "$i" warm-up; done
echo "| round | command | load | wall | CPU | CPU a file | files/s | peak memory | qvpreview's own |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---|"
for r in $(seq 1 "$rounds"); do
  order=("${!cmds[@]}")
  if [ $((r % 2)) -eq 0 ]; then
    rev=()
    for ((k = ${#order[@]} - 1; k >= 0; k--)); do rev+=("${order[$k]}"); done
    order=("${rev[@]}")
  fi
  for i in "${order[@]}"; do run "$i" "$r"; done
done
bench_machine
