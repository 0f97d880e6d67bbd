#!/usr/bin/env bash
# Embedded previews of raw files as whole processes: COUNT files written by rawgen.py (CR2 and
# DNG alternating) with WIDTHxHEIGHT JPEG previews. The full-size preview of every file copied out
# by `qvtool previews --extract full` against exiftool (`-b -PreviewImage -w`, one batch) and
# exiv2 (`-ep`); a 512-pixel intermediate request (the JPEG decoded at 1/8) is recorded beside.
# Usage: bench/previews/run.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]   (a release tree)
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS]}" && pwd)
count=${2:-200}
size=${3:-6000x4000}
runs=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)
qv="$build/tools/qvtool/qvtool"
for tool in hyperfine exiftool exiv2; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, libimage-exiftool-perl, exiv2)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$work/raw" "$work/ours" "$work/exiftool" "$work/exiv2"
/usr/bin/python3 "$here/../../tests/fixtures/rawgen.py" "$work/raw" --bench "$count" "$size"
cd "$work"
# The same bytes come out of all three.
"$qv" previews raw/* --extract full --out-dir ours
exiftool -q -b -PreviewImage -w exiftool/%f.%e.jpg raw/* >/dev/null
first=$(ls raw | head -1)
cmp "ours/$first.jpg" "exiftool/$first.jpg"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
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
