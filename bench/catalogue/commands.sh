#!/usr/bin/env bash
# Whole commands of qvcatalog on generated catalogues of each size, each beside its peer in the same
# run: `gen` (wall, user and system time); the first search of a fresh process for ten years and a
# rating of at least 4, the city contains "place 17", a topic's keywords and a rating of at least 4,
# and those keywords with a year and a rating of at least 3 (the search call's own time, which the
# tool prints, and the whole command), beside the sqlite3 shell running the plain SQL of
# plain_searches.sql on the same file (its statement's time and the whole command), the ids of
# both compared in order first; a rating set by `qvcatalog set` beside the same UPDATE in the shell,
# and the same again right after the shell wrote the file (with our peak resident memory);
# `qvcatalog info` beside the shell's counts; the process start alone beside the shell's. Each
# catalogue is made in a scratch folder ($TMPDIR) and deleted after its size's rows, or, with
# CATALOGUES=DIR, made once as DIR/nN and reused by later runs (a million photos take a minute to make).
# Usage: bench/catalogue/commands.sh BUILD-FOLDER [SIZES] [RUNS]   (a release tree with qvcatalog;
#        SIZES default "10000 1000000", RUNS default 10; CPUS, default 0-7, the processors of gen)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${1:-}" ] || [ ! -x "$1/tools/qvcatalog/qvcatalog" ]; then
  echo "usage: commands.sh BUILD-FOLDER [SIZES] [RUNS]   (qvcatalog built in BUILD-FOLDER)" >&2
  exit 2
fi
qc=$(cd "$1" && pwd)/tools/qvcatalog/qvcatalog
sizes=${2:-10000 1000000}
runs=${3:-10}
cpus=${CPUS:-0-7}
keep=${CATALOGUES:-}
for tool in hyperfine sqlite3 taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, sqlite3, util-linux)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME"
cd "$work"

plain() { awk -v c="-- case $1:" 'found { print; exit } index($0, c) == 1 { found = 1 }' "$here/plain_searches.sql"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
load() { cut -d' ' -f1 /proc/loadavg; }
# hyperfine's mean of one command of an export, in ms.
mean_ms() { /usr/bin/python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]; print(f\"{r['mean']*1000:.1f}\")" "$1" "$2"; }

echo "machine: $(getconf _NPROCESSORS_ONLN) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $sizes; do
  base="$work/n$n"
  [ -z "$keep" ] || base="$keep/n$n"
  es="$base/ExploreService"
  db="$es/Core/catalog.sqlite"
  root="$base/photos"
  q() { "$qc" --datastore "$es" "$@"; }
  echo
  echo "## $n photos"
  before=$(load)
  if [ -n "$keep" ] && [ -f "$db" ]; then
    echo "gen: the catalogue of $base reused"
  else
    mkdir -p "$base"
    /usr/bin/time -f "%e %U %S" -o "$work/gen.time" taskset -c "$cpus" "$qc" --datastore "$es" gen --photos "$n" \
      --folders 200 --seed 1 --root "$root" >"$work/gen.out"
    read -r wall user system <"$work/gen.time"
    echo "gen on processors $cpus: ${wall} s wall, ${user} s user, ${system} s system (load $before to $(load)); $(cat "$work/gen.out")"
  fi
  echo
  echo "| row | ours | peer | ours / peer | load |"
  echo "|---|---:|---:|---:|---:|"
  cases=(6 3 10 5)
  names=("ten years + rating >= 4" "city contains" "keyword + rating >= 4" "keyword + year + rating >= 3")
  args=("--where CaptureDate:InRange:2015-01-01,2024-12-31 --where Rating:GreaterThanOrEqual:4"
        "--where City:Contains:place@17"
        "--where HierarchicalKeyword:Is:Topic1 --where Rating:GreaterThanOrEqual:4"
        "--where HierarchicalKeyword:Is:Topic1 --where CaptureDate:InRange:2018-01-01,2018-12-31 --where Rating:GreaterThanOrEqual:3")
  for k in "${!cases[@]}"; do
    sql=$(plain "${cases[$k]}")
    # shellcheck disable=SC2206  # the criteria are words; "@" stands for a space inside one
    words=(${args[$k]})
    words=("${words[@]//@/ }")
    search=("$qc" --datastore "$es" search --types photo "${words[@]}" --sort capture)
    # The answers first: the same ids in the same order.
    "${search[@]}" --ids | tail -n +2 >"$work/ours.ids"
    sqlite3 "$db" "$sql" >"$work/peer.ids"
    cmp -s "$work/ours.ids" "$work/peer.ids" || { echo "FAIL: ${names[$k]}: the ids differ from the plain SQL's" >&2; exit 1; }
    hits=$(wc -l <"$work/ours.ids")
    at=$(load)
    : >"$work/ours.ms"
    : >"$work/peer.ms"
    for _ in $(seq "$runs"); do
      "${search[@]}" --limit 0 | sed 's/.*"ms":\([0-9.]*\).*/\1/' >>"$work/ours.ms"
      printf '.timer on\n.output /dev/null\n%s\n' "$sql" | sqlite3 "$db" 2>&1 |
        sed -n 's/^Run Time: real \([0-9.]*\).*/\1/p' | awk '{ print $1 * 1000 }' >>"$work/peer.ms"
    done
    ours=$(median <"$work/ours.ms")
    peer=$(median <"$work/peer.ms")
    echo "| first search of a process: ${names[$k]} ($hits hits), the call / the statement | $ours ms | $peer ms | $(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.2f", a / b }') | $at |"
    # (through a shell, whose start hyperfine takes off; the SQL is quoted for it)
    hyperfine --runs "$runs" --warmup 1 --export-json "$work/search.json" \
      "$(printf '%q ' "${search[@]}") --limit 0 >/dev/null" "sqlite3 $(printf '%q %q' "$db" "$sql") >/dev/null" >/dev/null
    a=$(mean_ms "$work/search.json" 0)
    b=$(mean_ms "$work/search.json" 1)
    echo "| the same, whole command | $a ms | $b ms | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') | $(load) |"
  done
  # One rating, as a whole command: the service started, the photo found by its path, its rating
  # stored, the service stopped; the peer the same UPDATE of the same row.
  photo="$root/f00000/IMG_0000005.jpg"
  id=$(sqlite3 "$db" "SELECT i.id FROM item i JOIN item f ON f.id = i.parent_id WHERE f.name = 'f00000' AND i.name = 'IMG_0000005.jpg';")
  at=$(load)
  hyperfine -N --runs "$((runs * 2))" --warmup 2 --export-json "$work/set.json" \
    "$qc --datastore $es set --rating 3 $photo" \
    "sqlite3 $db 'UPDATE photo SET rating = 3 WHERE item_id = $id'" >/dev/null
  a=$(mean_ms "$work/set.json" 0)
  b=$(mean_ms "$work/set.json" 1)
  echo "| one rating: \`qvcatalog set\` / the UPDATE in the sqlite3 shell | $a ms | $b ms | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') | $at |"
  # The same right after another program wrote the file: before each run the shell sets another
  # rating (the file is no longer as our last close left it), for both commands alike; and the
  # peak resident memory of ours, the median of the runs.
  other="sqlite3 $db 'UPDATE photo SET rating = 2 WHERE item_id = $id'"
  at=$(load)
  hyperfine -N --runs "$((runs * 2))" --warmup 2 --prepare "$other" --export-json "$work/foreign.json" \
    "$qc --datastore $es set --rating 3 $photo" \
    "sqlite3 $db 'UPDATE photo SET rating = 3 WHERE item_id = $id'" >/dev/null
  a=$(mean_ms "$work/foreign.json" 0)
  b=$(mean_ms "$work/foreign.json" 1)
  : >"$work/foreign.rss"
  for _ in $(seq "$runs"); do
    sqlite3 "$db" "UPDATE photo SET rating = 2 WHERE item_id = $id"
    /usr/bin/time -f "%M" -a -o "$work/foreign.rss" "$qc" --datastore "$es" set --rating 3 "$photo" >/dev/null
  done
  rss=$(median <"$work/foreign.rss" | awk '{ printf "%.1f", $1 / 1024 }')
  echo "| one rating right after the shell wrote the file: \`qvcatalog set\` (peak $rss MiB) / the shell's UPDATE | $a ms | $b ms | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') | $at |"
  at=$(load)
  hyperfine -N --runs "$runs" --warmup 1 --export-json "$work/info.json" "$qc --datastore $es info" \
    "sqlite3 $db 'SELECT count(*) FROM item WHERE type IN (2, 6) AND (flags & 5) = 0; SELECT count(*) FROM item WHERE type = 7 AND (flags & 5) = 0'" >/dev/null
  a=$(mean_ms "$work/info.json" 0)
  b=$(mean_ms "$work/info.json" 1)
  echo "| \`qvcatalog info\` / the shell's counts | $a ms | $b ms | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') | $at |"
  # What every command pays before its work: the process start alone (the tool prints its usage,
  # exit 2, before any catalogue is opened) beside the shell's.
  at=$(load)
  hyperfine -N -i --runs "$((runs * 2))" --warmup 2 --export-json "$work/start.json" "$qc" "sqlite3 -version" >/dev/null 2>&1
  a=$(mean_ms "$work/start.json" 0)
  b=$(mean_ms "$work/start.json" 1)
  echo "| the process start alone: \`qvcatalog\` without a command / \`sqlite3 -version\` | $a ms | $b ms | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') | $at |"
  [ -n "$keep" ] || rm -rf "$work/n$n"
done
