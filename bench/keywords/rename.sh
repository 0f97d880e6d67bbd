#!/usr/bin/env bash
# A keyword renamed across a 100,000-photo generated catalogue (qvcatalog gen --photos 100000
# --seed 7) and undone, as the keywords pane runs it, with the main thread's longest gap; the
# pane's counts of 10,000 selected photos; plain SQLite renaming the same rows in one transaction
# (the floor); and qvcatalog keyword add and remove over 10,000 of the photos.
# Usage: bench/keywords/rename.sh BUILD-FOLDER [PHOTOS]   (a release tree with bench_keywords, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: rename.sh BUILD-FOLDER [PHOTOS]}" && pwd)
photos=${2:-100000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" keywords/bench_keywords "$photos"
# Topic0 (with everything below it) is the keyword the generator gives most photos: about two
# thirds of them (a Zipf spread over its ranks).
"$bench" "$es" Topic0 Places
# The command line beside it: one keyword given to and taken from 10,000 photos.
mapfile -t paths < <("$qc" --datastore "$es" search --where HierarchicalKeyword:Is:Topic0 --paths --limit 10000 | grep "^/")
if [ "${#paths[@]}" -gt 0 ]; then
  start=$(date +%s%N)
  "$qc" --datastore "$es" keyword add --keyword "Bench|Added" "${paths[@]}" >/dev/null
  mid=$(date +%s%N)
  "$qc" --datastore "$es" keyword remove --keyword "Bench|Added" "${paths[@]}" >/dev/null
  end=$(date +%s%N)
  echo "qvcatalog keyword add over ${#paths[@]} photos: $(((mid - start) / 1000000)) ms; remove: $(((end - mid) / 1000000)) ms"
fi
