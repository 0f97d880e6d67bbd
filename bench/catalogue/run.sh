#!/usr/bin/env bash
# Cataloguing as a whole command: `qvcatalog add` on JPEGS generated JPEGs and RAWS raw files
# (copies of the shared test files' camera samples under new names) against exiftool's batch read
# of the same folder (`exiftool -j -r -fast2`), each run on a new catalogue.
# Usage: bench/catalogue/run.sh BUILD-FOLDER [JPEGS] [RAWS] [RUNS]   (a release tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "run.sh BUILD-FOLDER [JPEGS] [RAWS] [RUNS]" "${1:-}"
jpegs=${2:-2000}
raws=${3:-300}
runs=${4:-5}
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qc" ] || { echo "qvcatalog is not built in $build (build the qvcatalog target)" >&2; exit 1; }
bench_require "hyperfine, libimage-exiftool-perl, imagemagick" hyperfine exiftool convert
bench_work
bench_testdata
samples="$testdata/exiftool-images"
mkdir -p photos/jpeg photos/raw
convert -size 64x48 xc:gray photos/seed.jpg
exiftool -q -overwrite_original -Make=Zelk -Model=T1 -DateTimeOriginal='2021:07:04 10:11:12' photos/seed.jpg
for i in $(seq 1 "$jpegs"); do cp photos/seed.jpg "photos/jpeg/p$i.jpg"; done
rm photos/seed.jpg
kinds=(CanonRaw.cr2 Nikon.nef Panasonic.rw2 DNG.dng)
for i in $(seq 1 "$raws"); do
  k=${kinds[$((i % ${#kinds[@]}))]}
  cp "$samples/$k" "photos/raw/r$i.${k##*.}"
done
bench_machine
echo "$jpegs JPEGs and $raws raw files, $(du -sh photos | cut -f1)"
hyperfine --warmup 1 --runs "$runs" --export-json add.json --export-markdown add.md \
  --prepare "rm -rf '$work/store'" \
  -n "qvcatalog add (new catalogue)" "$qc --datastore '$work/store' add photos" \
  -n "exiftool -j -r -fast2" "exiftool -j -r -fast2 photos > /dev/null"
cat add.md
bench_cpu add.json
