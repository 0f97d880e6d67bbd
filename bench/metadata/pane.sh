#!/usr/bin/env bash
# The metadata pane following a selection of one photo and then of 10,000 photos of a
# 100,000-photo generated catalogue (qvcatalog gen --photos 100000 --seed 7): the merged record on
# its worker and the pane filled, with the main thread's longest gap; plain SQLite reading the
# same records (the floor); and exiftool -j -fast reading 100 files, what a user would otherwise run.
# Usage: bench/metadata/pane.sh BUILD-FOLDER [PHOTOS] [COUNT]   (a release tree with bench_pane, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: pane.sh BUILD-FOLDER [PHOTOS] [COUNT]}" && pwd)
photos=${2:-100000}
count=${3:-10000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" metadata/bench_pane "$photos"
"$bench" "$es" "$count"
if command -v exiftool >/dev/null && command -v convert >/dev/null; then
  mkdir -p "$work/files"
  for i in $(seq 1 100); do convert -size 64x48 xc:gray "$work/files/f$i.jpg"; done
  exiftool -q -overwrite_original -ExposureTime=1/250 -FNumber=5.6 -ISO=400 "$work/files" >/dev/null
  start=$(date +%s%N)
  exiftool -q -j -fast "$work/files" >/dev/null
  end=$(date +%s%N)
  echo "exiftool -j -fast, 100 files: $(((end - start) / 1000000)) ms"
fi
