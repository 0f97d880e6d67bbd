#!/usr/bin/env bash
# The search window's live count over a 100,000-photo generated catalogue (qvcatalog gen --photos
# 100000 --seed 7), per set of rules, from the settled definition to the count shown; beside it
# the sqlite3 shell's count of the same photos (the floor).
# Usage: bench/search/dialog.sh BUILD-FOLDER [PHOTOS]   (a release tree with bench_search_dialog, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: dialog.sh BUILD-FOLDER [PHOTOS]}" && pwd)
photos=${2:-100000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" search/bench_search_dialog "$photos"
"$bench" "$es"
file=$(find "$es" -name catalog.sqlite | head -n 1)
# The photos, versions and videos a search shows, not removed or hidden.
shown="FROM photo p JOIN item i ON i.id = p.item_id WHERE i.type IN (2, 6, 7) AND (i.flags & 5) = 0"
for query in "rating|p.rating >= 4" "iso|p.iso > 800" "rating_and_iso|p.rating >= 4 AND p.iso > 800" \
  "rating_or_iso|(p.rating >= 4 OR p.iso > 800)"; do
  start=$(date +%s%N)
  count=$(sqlite3 -readonly "$file" "SELECT count(*) $shown AND ${query#*|}")
  end=$(date +%s%N)
  echo "sqlite3 ${query%%|*}: $count photos, $(((end - start) / 1000000)) ms"
done
