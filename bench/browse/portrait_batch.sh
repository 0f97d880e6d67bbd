#!/usr/bin/env bash
# The portrait batch as users run it: COUNT 24 MP JPEGs (a 6000 x 4000 picture copied), each
# with one face, gathered, opened as an edit document, rendered and saved as a JPEG copy beside
# it, the settings kept (`qvbatch portrait --settings no`), on all the machine's processors and on
# two (`taskset -c 0,1`); beside it the save alone: `qvtool convert` of the same files to JPEG.
# Median of RUNS runs. PROCS names the wide run's processors (default: all of them, e.g. PROCS=0-7).
# Usage: bench/browse/portrait_batch.sh BUILD [COUNT] [RUNS]   (a release tree with qvbatch, qvcatalog, qvtool)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/browse/portrait_batch.sh BUILD [COUNT] [RUNS]}" && pwd)
count=${2:-50}
runs=${3:-3}
qvbatch="$build/tools/qvbatch/qvbatch"
qc="$build/tools/qvcatalog/qvcatalog"
qvtool="$build/tools/qvtool/qvtool"
[ -x "$qvbatch" ] && [ -x "$qc" ] && [ -x "$qvtool" ] || { echo "qvbatch, qvcatalog and qvtool must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "util-linux" taskset
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
bench_magick_room 2 6000 4000
mkdir photos out
/usr/bin/convert -size 6000x4000 plasma:fractal -quality 92 photos/p000.jpg
for i in $(seq 1 $((count - 1))); do cp photos/p000.jpg "photos/p$(printf '%03d' "$i").jpg"; done
"$qc" add photos >/dev/null
/usr/bin/python3 - "$PWD/photos" >faces.json <<'PY'
import json, os, sys
folder = sys.argv[1]
print(json.dumps([{"path": os.path.join(folder, n), "faces": [[2500, 1500, 800, 1000]]}
                  for n in sorted(os.listdir(folder)) if n.endswith(".jpg")]))
PY

run() {  # NAME CPUS: the batch's whole process and its summary's time
  for r in $(seq 1 "$runs"); do
    find photos -name '*_Zelk*' -delete
    start=$(date +%s%N)
    taskset -c "$2" "$qvbatch" portrait --faces faces.json --format jpg --settings no photos 2>/dev/null | tail -n 1 >summary.json
    echo "$1 $((($(date +%s%N) - start) / 1000000)) $(/usr/bin/python3 -c 'import json; s = json.load(open("summary.json")); assert s["failed"] == 0, s; print(s["ms"], s["written"])')" >>times.txt
  done
}
convert_run() {  # NAME CPUS
  for r in $(seq 1 "$runs"); do
    rm -f out/*
    pairs=()
    for f in photos/p*[0-9].jpg; do pairs+=("$f" "out/$(basename "$f")"); done
    start=$(date +%s%N)
    taskset -c "$2" "$qvtool" convert --quality 80 "${pairs[@]}" >/dev/null
    echo "$1 $((($(date +%s%N) - start) / 1000000)) 0 $count" >>times.txt
  done
}
all="${PROCS:-0-$(($(getconf _NPROCESSORS_ONLN) - 1))}"
run "batch-all" "$all"
run "batch-2" "0,1"
convert_run "convert-all" "$all"
convert_run "convert-2" "0,1"

COUNT=$count PROCS_TEXT="${PROCS:+processors $PROCS}" /usr/bin/python3 - <<'PY'
import os, statistics
rows = {}
for line in open("times.txt"):
    name, whole, inner, written = line.split()
    rows.setdefault(name, []).append((float(whole), float(inner)))
count = os.environ["COUNT"]
print(f"| {count} photos of 24 MP | whole process, median ms | batch's own time, median ms | per photo, ms |")
print("|---|---:|---:|---:|")
labels = {"batch-all": "`qvbatch portrait`, " + (os.environ.get("PROCS_TEXT") or "all processors"), "batch-2": "`qvbatch portrait`, 2 processors",
          "convert-all": "`qvtool convert` to JPEG (the save alone), " + (os.environ.get("PROCS_TEXT") or "all processors"),
          "convert-2": "`qvtool convert` to JPEG (the save alone), 2 processors"}
for name in ["batch-all", "batch-2", "convert-all", "convert-2"]:
    r = rows[name]
    whole = statistics.median(x[0] for x in r)
    inner = statistics.median(x[1] for x in r)
    inner_text = f"{inner:.0f}" if name.startswith("batch") else "—"
    print(f"| {labels[name]} | {whole:.0f} | {inner_text} | {whole / int(count):.0f} |")
PY
