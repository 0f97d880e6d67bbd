#!/usr/bin/env bash
# Embedded previews of raw files as whole processes: COUNT files written by rawgen.py (CR2 and
# DNG alternating) with WIDTHxHEIGHT JPEG previews. The full-size preview of every file copied out
# by `qvtool previews --extract full` against exiftool (`-b -PreviewImage -w`, one batch) and
# exiv2 (`-ep`); a 512-pixel intermediate request (the JPEG decoded at 1/8) is recorded beside.
# Usage: bench/previews/run.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]   (a release tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "run.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]" "${1:-}"
count=${2:-200}
size=${3:-6000x4000}
runs=${4:-5}
bench_require "hyperfine, libimage-exiftool-perl, exiv2" hyperfine exiftool exiv2
bench_work
mkdir -p raw ours exiftool exiv2
/usr/bin/python3 "$here/../../tests/fixtures/rawgen.py" "$work/raw" --bench "$count" "$size"
# The same bytes come out of all three.
"$qv" previews raw/* --extract full --out-dir ours
exiftool -q -b -PreviewImage -w exiftool/%f.%e.jpg raw/* >/dev/null
first=$(ls raw | head -1)
cmp "ours/$first.jpg" "exiftool/$first.jpg"
bench_machine
echo "$count files of $(du -sh raw | cut -f1), previews $size"
hyperfine --warmup 1 --runs "$runs" --export-markdown extract.md \
  -n "qvtool previews --extract full (one process)" "$qv previews raw/* --extract full --out-dir ours" \
  -n "qvtool previews --extract full (a process per file)" \
  "for f in raw/*; do $qv previews \$f --extract full ours/\${f##*/}.jpg; done" \
  -n "exiftool -b -PreviewImage -w (one batch)" "exiftool -q -b -PreviewImage -w! exiftool/%f.%e.jpg raw/*" \
  -n "exiv2 -ep (one process)" "exiv2 -f -ep -l exiv2 raw/*"
hyperfine --warmup 1 --runs "$runs" --export-markdown intermediate.md \
  -n "qvtool previews --json, 512 x 512 intermediate (one process)" \
  "$qv previews raw/* --json --kinds 0x004 --size 512x512"
cat extract.md intermediate.md
