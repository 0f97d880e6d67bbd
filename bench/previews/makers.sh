#!/usr/bin/env bash
# Embedded previews of CR3, RAF and RW2 files as whole processes: COUNT files written by rawgen.py
# (the three in turn) with WIDTHxHEIGHT JPEG previews. The largest preview of every file copied out
# by `qvtool previews --extract full` (one process) against exiftool in one batch (`-b -PreviewImage
# -w` for CR3 and RAF, `-b -JpgFromRaw -w` for RW2, where the camera keeps it, joined by -execute).
# Usage: bench/previews/makers.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]   (a release tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "makers.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]" "${1:-}"
count=${2:-200}
size=${3:-6000x4000}
runs=${4:-5}
bench_require "hyperfine, libimage-exiftool-perl" hyperfine exiftool
bench_work
mkdir -p raw ours exiftool
/usr/bin/python3 "$here/../../tests/fixtures/rawgen.py" "$work/raw" --bench "$count" "$size" cr3,raf,rw2
exiftool_batch="exiftool -q -b -PreviewImage -w! exiftool/%f.%e.jpg raw/*.cr3 raw/*.raf -execute -q -b -JpgFromRaw -w! exiftool/%f.%e.jpg raw/*.rw2"
# The same bytes come out of both, for each kind of file.
"$qv" previews raw/* --extract full --out-dir ours
$exiftool_batch >/dev/null
for ext in cr3 raf rw2; do
  first=$(cd raw && ls ./*."$ext" | head -1)
  cmp "ours/$first.jpg" "exiftool/$first.jpg"
done
bench_machine
echo "$count files of $(du -sh raw | cut -f1), previews $size"
hyperfine --warmup 1 --runs "$runs" --export-json makers.json --export-markdown makers.md \
  -n "qvtool previews --extract full (one process)" "$qv previews raw/* --extract full --out-dir ours" \
  -n "exiftool -b -PreviewImage / -JpgFromRaw -w (one batch)" "$exiftool_batch"
cat makers.md
bench_cpu makers.json
