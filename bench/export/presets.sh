#!/usr/bin/env bash
# An export preset over 20 generated 6000 x 4000 JPEGs: long edge 2048 px, JPEG quality 85, into a
# folder, through `qvexport run` (the manager's preflight, the runner, the log), on 8 and on 2
# processors; the peer in the same run: `vips thumbnail IN --size 2048 -o OUT[Q=85]` over the same
# files, one process each, with `convert -resize 2048x2048 -quality 85` recorded beside. Then the
# preflight of 1,000 photos (`qvexport preflight`, the space estimate of every photo).
# Usage: bench/export/presets.sh BUILD   (a release tree with qvexport)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/presets.sh BUILD}" && pwd)
qe="$build/tools/qvexport/qvexport"
[ -x "$qe" ] || { echo "qvexport must be built in $build" >&2; exit 1; }
bench_require "vips" vips
bench_require "convert" convert
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
bench_photograph
mkdir -p photos out
for i in $(seq -w 1 20); do convert in.ppm -quality 92 "photos/p$i.jpg"; done
rm -f in.ppm
cat >web.json <<JSON
{"name": "Web 2048", "fileType": 2, "quality": 85, "dest": 1, "collisionAction": 2,
 "destFolder": {"version": 1, "path": "$PWD/out", "folder": true},
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 2048}}
JSON
"$qe" preset add --json web.json >/dev/null
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
for cpus in 8 2; do
  list=$([ "$cpus" = 8 ] && echo 2-9 || echo 2-3)
  # The photos are catalogued by a first run; the timed run reports its own milliseconds.
  taskset -c "$list" "$qe" run --preset "Web 2048" photos/*.jpg >/dev/null
  ours=$(taskset -c "$list" "$qe" run --preset "Web 2048" photos/*.jpg | tail -n 1 | sed 's/.*"ms":\([0-9.]*\).*/\1/')
  start=$(date +%s%N)
  for f in photos/*.jpg; do taskset -c "$list" vips thumbnail "$f" "out/v_$(basename "$f")[Q=85]" 2048; done
  peer=$(ms "$start")
  start=$(date +%s%N)
  for f in photos/*.jpg; do taskset -c "$list" convert "$f" -resize 2048x2048 -quality 85 "out/c_$(basename "$f")"; done
  magick=$(ms "$start")
  echo "$cpus processors: qvexport run ${ours} ms, vips thumbnail ${peer} ms, convert ${magick} ms, ratio $(/usr/bin/python3 -c "print(f'{$ours / $peer:.2f}')")"
done
identify -format '%wx%h\n' out/p01.jpg
# The preflight of 1,000 photos: the 20 files catalogued 50 times over under other names.
mkdir -p many
for i in $(seq 1 1000); do ln "photos/p$(printf %02d $(((i - 1) % 20 + 1))).jpg" "many/m$i.jpg"; done
"$qe" preflight --preset "Web 2048" many/*.jpg >/dev/null
for r in 1 2 3; do "$qe" preflight --preset "Web 2048" many/*.jpg; done
