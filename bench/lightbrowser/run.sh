#!/bin/bash
# The start page's first show with a full recent list, against what a script would do for the
# same thumbnails, in the same run: nine 24 MP JPEGs, then nine raw files with 24 MP previews.
# Ours: bench_lightbrowser (first paint, every thumbnail drawn, the longest main-thread stall,
# processor time). The peer: per photo `qvtool previews --extract full` (a JPEG without an
# embedded preview goes to ImageMagick as it is) and `convert -thumbnail 800x600`, one after
# the other; hyperfine gives its wall and processor time.
# usage: bench/lightbrowser/run.sh BUILD [RUNS]   (the bench tree: bench_lightbrowser and qvtool)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "run.sh BUILD [RUNS]" "${1:-}"
runs=${2:-5}
page="$build/bench/lightbrowser/bench_lightbrowser"
[ -x "$page" ] || { echo "bench_lightbrowser is not built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "hyperfine" hyperfine
bench_work
bench_machine
echo "processors allowed: $(nproc)"

mkdir -p jpegs raws
# One 24 MP photo with detail (a gradient under noise), copied to nine files.
convert -size 6000x4000 gradient:'#3060a0'-'#e0c080' -attenuate 0.4 +noise Gaussian -quality 90 jpegs/P01.jpg
for i in 2 3 4 5 6 7 8 9; do cp jpegs/P01.jpg "jpegs/P0$i.jpg"; done
/usr/bin/python3 "$bench_root/tests/fixtures/rawgen.py" raws --bench 9 6000x4000 >/dev/null

# peer FOLDER: the script's thumbnails of every photo in the folder.
cat >peer.sh <<PEER
#!/bin/bash
set -u
mkdir -p "\$1/out"
for f in "\$1"/P*.* "\$1"/bench-*.*; do
  [ -f "\$f" ] || continue
  n=\$(basename "\$f")
  if "$qv" previews "\$f" --extract full "\$1/out/\$n.preview.jpg" >/dev/null 2>&1; then src="\$1/out/\$n.preview.jpg"; else src="\$f"; fi
  convert "\$src" -thumbnail 800x600 "\$1/out/\$n.thumb.jpg"
done
PEER
chmod +x peer.sh

for set in jpegs raws; do
  echo "## $set"
  echo '| run | first paint (ms) | all thumbnails (ms) | longest main-thread stall (ms) | processor (s) |'
  echo '|---|---:|---:|---:|---:|'
  for r in $(seq 1 "$runs"); do
    export ZELK_HOME="$work/home-$set-$r"
    mkdir -p "$ZELK_HOME"
    line=$("$page" "$work/$set"/* 2>/dev/null)
    /usr/bin/python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print("| %s | %.1f | %.1f | %.1f | %.3f |" % (sys.argv[2], d["first_paint_ms"], d["all_thumbnails_ms"], d["longest_main_thread_stall_ms"], d["cpu_s"]))' "$line" "$r"
  done
  hyperfine --runs "$runs" --warmup 1 --export-json "peer-$set.json" -n "peer $set" "./peer.sh $work/$set" >/dev/null
  bench_cpu "peer-$set.json"
done
