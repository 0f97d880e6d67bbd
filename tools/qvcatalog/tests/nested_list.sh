#!/bin/sh
# A folder catalogued inside another catalogued folder: "list" prints each of its photos once, as
# many lines as "info" counts photos.
#   nested_list.sh QVCATALOG
set -eu
Q=$1
command -v convert >/dev/null || { echo "ImageMagick's convert missing (scripts/packages.txt)"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$d/top/sub"
convert -size 32x24 xc:red "$d/top/a.jpg"
convert -size 32x24 xc:green "$d/top/sub/b.jpg"
convert -size 32x24 xc:blue "$d/top/sub/c.jpg"
"$Q" add "$d/top" >/dev/null || fail "add top"
"$Q" add "$d/top/sub" >/dev/null || fail "add sub"
"$Q" list >"$d/list" || fail "list: $(cat "$d/list")"
for photo in a.jpg sub/b.jpg sub/c.jpg; do
  n=$(grep -c "\"$d/top/$photo\"" "$d/list" || true)
  [ "$n" = 1 ] || fail "$photo listed $n times: $(cat "$d/list")"
done
[ "$(wc -l <"$d/list")" = 3 ] || fail "list printed $(wc -l <"$d/list") lines: $(cat "$d/list")"
# A nested root asked for alone lists its own photos once too.
"$Q" list "$d/top/sub" >"$d/sub" || fail "list sub"
[ "$(wc -l <"$d/sub")" = 2 ] || fail "list sub printed $(wc -l <"$d/sub") lines: $(cat "$d/sub")"
echo "PASS"
