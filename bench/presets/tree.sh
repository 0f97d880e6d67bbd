#!/usr/bin/env bash
# The preset category tree over a store of 5,000 presets in 200 categories (20 top-level, each
# with 9 subcategories; 25 presets each), all made by qvpresets as a user's would be: the category
# model's preload, and a rename stored by another sender until the open model shows it (median of
# RUNS runs in one process, `qvpresets time`). Same-run floor: the sqlite3 shell reading the same
# category rows in order, and the preset rows, from the same settings database.
# Usage: bench/presets/tree.sh BUILD [RUNS]   (a release tree with qvpresets)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/presets/tree.sh BUILD [RUNS]}" && pwd)
runs=${2:-9}
qp="$build/tools/qvpresets/qvpresets"
[ -x "$qp" ] || { echo "qvpresets must be built in $build" >&2; exit 1; }
bench_require "sqlite3" sqlite3
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
printf '<?xml version="1.0"?><plist version="1.0"><dict><key>amount</key><integer>1</integer></dict></plist>\n' >data.xml
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
made=$(date +%s)
for t in $(seq 1 20); do
  top=$("$qp" category add "Group $t" | uuid_of)
  for c in $top $(for s in $(seq 1 9); do "$qp" category add "Set $t.$s" --parent "$top" | uuid_of; done); do
    for p in $(seq 1 25); do "$qp" preset add --category "$c" --name "Look $p" --data data.xml >/dev/null; done
  done
done
echo "store made by qvpresets in $(($(date +%s) - made)) s" >&2
[ "$("$qp" tree | wc -l)" = 200 ] || { echo "the tree does not hold 200 categories" >&2; exit 1; }
"$qp" time --runs "$runs" >times.txt

settings=$(find "$ZELK_HOME" -name 'Settings.db' | head -n 1)
for r in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  sqlite3 "file:$settings?mode=ro" "SELECT uuid, parent_uuid, name, type, usage, plugin_ids FROM preset_category
    WHERE usage = 2 ORDER BY parent_uuid, position, name;" >/dev/null
  echo "$((($(date +%s%N) - start) / 1000)) categories" >>floor.txt
  start=$(date +%s%N)
  sqlite3 "file:$settings?mode=ro" "SELECT s.uuid, s.name, m.category_uuid FROM photo_settings s JOIN preset_member m
    ON m.preset_uuid = s.uuid WHERE s.usage = 2 ORDER BY m.category_uuid, m.position;" >/dev/null
  echo "$((($(date +%s%N) - start) / 1000)) presets" >>floor.txt
done

/usr/bin/python3 - <<'PY'
import json, statistics
runs = [json.loads(line) for line in open("times.txt")]
floor = {"categories": [], "presets": []}
for line in open("floor.txt"):
    us, what = line.split()
    floor[what].append(int(us) / 1000)
preload = statistics.median(r["preloadMs"] for r in runs)
rename = statistics.median(r["renameMs"] for r in runs)
cat = statistics.median(floor["categories"])
pre = statistics.median(floor["presets"])
print(f"category model preload (200 categories, 20 rows at the top): median {preload:.2f} ms over {len(runs)} runs "
      f"(min {min(r['preloadMs'] for r in runs):.2f}, max {max(r['preloadMs'] for r in runs):.2f})")
print(f"rename by another sender shown in the open model: median {rename:.2f} ms "
      f"(min {min(r['renameMs'] for r in runs):.2f}, max {max(r['renameMs'] for r in runs):.2f})")
print(f"floor, sqlite3 shell process reading the 200 category rows in order: median {cat:.2f} ms; "
      f"the 5,000 preset rows with their memberships: median {pre:.2f} ms")
print(f"ratio preload / category floor: {preload / cat:.2f}")
PY
