#!/usr/bin/env bash
# 10,000 photos of a 100,000-photo generated catalogue (qvcatalog gen --photos 100000 --seed 7)
# added to an album and the step undone, as the albums pane runs it, with the main thread's
# longest gap; the albums pane of 2,000 albums built; plain SQLite inserting the same album_member
# rows in one transaction (the floor); and qvcatalog album add of the same 10,000 paths.
# Usage: bench/albums/members.sh BUILD-FOLDER [PHOTOS]   (a release tree with bench_albums, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: members.sh BUILD-FOLDER [PHOTOS]}" && pwd)
photos=${2:-100000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" albums/bench_albums "$photos"
"$bench" "$es" 10000
# The command line beside it: the same 10,000 photos (the first of the name order) into an album.
mapfile -t paths < <("$qc" --datastore "$es" search --where Name:Contains:IMG_ --paths --limit 10000 | grep "^/")
"$qc" --datastore "$es" album create "Command line" >/dev/null
start=$(date +%s%N)
"$qc" --datastore "$es" album add "Command line" "${paths[@]}" >/dev/null
end=$(date +%s%N)
echo "qvcatalog album add of ${#paths[@]} paths: $(((end - start) / 1000000)) ms"
