#!/bin/sh
# Searches of many alternatives: 30 and 1,000 criteria joined by --any answer (a flat list is one
# level) and list as smart albums; 40,000 are refused with 1005, never a crash.
#   search_bounds.sh QVCATALOG
set -eu
Q=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
es="$d/es"
fail() { echo "FAIL: $*"; exit 1; }
"$Q" --datastore "$es" gen --photos 300 --albums 0 --root "$d/photos" >/dev/null || fail "gen failed"
criteria() { # COUNT: COUNT --where options, ratings 1 to 5 in turn
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf " --where Rating:Is:%d", 1 + i % 5 }'
}
all=$("$Q" --datastore "$es" search --limit 0 | sed -n 's/.*"count":\([0-9]*\).*/\1/p')
unrated=$("$Q" --datastore "$es" search --where Rating:Is:0 --limit 0 | sed -n 's/.*"count":\([0-9]*\).*/\1/p')
for n in 30 1000; do
  # shellcheck disable=SC2046
  out=$("$Q" --datastore "$es" search --any $(criteria "$n") --limit 0) || fail "$n alternatives: $out"
  count=$(echo "$out" | sed -n 's/.*"count":\([0-9]*\).*/\1/p')
  [ "$count" = $((all - unrated)) ] || fail "$n alternatives found $count of $((all - unrated))"
  # shellcheck disable=SC2046
  "$Q" --datastore "$es" smart create "Any$n" --any $(criteria "$n") >/dev/null || fail "smart album of $n refused"
  listed=$("$Q" --datastore "$es" smart list "Any$n" | head -1 | sed -n 's/.*"count":\([0-9]*\).*/\1/p')
  [ "$listed" = "$count" ] || fail "the smart album of $n lists $listed, not $count"
done
set +e
# shellcheck disable=SC2046
out=$("$Q" --datastore "$es" smart create Huge --any $(criteria 40000) 2>&1)
rc=$?
set -e
[ "$rc" = 1 ] && [ "$out" = '{"error":1005}' ] || fail "40,000 alternatives: exit $rc, $out"
echo "PASS"
