#!/usr/bin/env bash
# The Dates pane's scan of a 100,000-photo generated catalogue (qvcatalog gen --photos 100000
# --seed 7): the days gathered on the scan's thread, their albums made, the tree built after; a
# second scan finding every album; and the sqlite3 shell's SELECT DISTINCT of the same days (the
# floor).
# Usage: bench/search/dates.sh BUILD-FOLDER [PHOTOS]   (a release tree with bench_dates, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: dates.sh BUILD-FOLDER [PHOTOS]}" && pwd)
photos=${2:-100000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" search/bench_dates "$photos"
"$bench" "$es"
file=$(find "$es" -name catalog.sqlite | head -n 1)
start=$(date +%s%N)
days=$(sqlite3 -readonly "$file" "SELECT count(*) FROM (SELECT DISTINCT date(p.capture_date, 'unixepoch') FROM photo p \
JOIN item i ON i.id = p.item_id WHERE i.type IN (2, 6) AND (i.flags & 5) = 0 AND p.capture_date IS NOT NULL)")
end=$(date +%s%N)
echo "sqlite3 SELECT DISTINCT: $days days, $(((end - start) / 1000000)) ms"
