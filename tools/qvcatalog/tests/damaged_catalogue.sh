#!/bin/sh
# A damaged catalogue of 20,000 generated photos (cut to 90 % and to 50 % of its length, three
# pages of its item and photo tables overwritten): the start that finds the damage opens (never
# 1006), says how many photos came back and where the damaged file is kept, keeps that file, and
# brings back at least every photo a plain key-range walk with Python's sqlite3 reads from the
# damaged file, with its rating and label and its keywords. A file cut short is found by the first
# start after the damage; pages overwritten inside the trees, whose header, length and roots agree,
# are not read by a start (keywords) but met by the first command that reads them (a listing): it
# recovers the file then, says so, and answers from the recovered catalogue; info, which says what
# state the catalogue is in, checks a file changed since its last close whole and recovers it.
# A catalogue verify finds damaged is marked, its close leaves no stamp calling it sound, and the
# next start recovers it.
#   damaged_catalogue.sh QVCATALOG
set -eu
Q=$1
here=$(dirname "$0")
command -v sqlite3 >/dev/null || { echo "sqlite3 shell missing (scripts/packages.txt)"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
fail() { echo "FAIL: $*"; exit 1; }

"$Q" --datastore "$d/whole" gen --photos 20000 --albums 5 --seed 7 --root "$d/photos" >/dev/null ||
  fail "gen did not make the catalogue"

check() { # NAME cut PERCENT | NAME spoil SEED | NAME verify SEED | NAME checked SEED (spoiled, then verify or info)
  name=$1
  es="$d/$name"
  rm -rf "$es"
  cp -a "$d/whole" "$es"
  db="$es/Core/catalog.sqlite"
  damage=$2
  [ "$damage" = verify ] || [ "$damage" = checked ] && damage=spoil
  /usr/bin/python3 "$here/catalogue_walk.py" "$damage" "$db" "$3" >/dev/null
  /usr/bin/python3 "$here/catalogue_walk.py" walk "$db" >"$d/$name.walk"
  cp "$db" "$d/$name.damaged"
  kept=
  case $2 in
  spoil)
    "$Q" --datastore "$es" keywords >"$d/$name.first" 2>&1 || fail "$name: the first start failed: $(cat "$d/$name.first")"
    ! grep -q "came back" "$d/$name.first" || fail "$name: the first start read the whole file"
    "$Q" --datastore "$es" list >"$d/$name.list" 2>"$d/$name.err" ||
      fail "$name: the listing failed on the damage: $(tail -3 "$d/$name.list") $(cat "$d/$name.err")"
    grep -q "met damage" "$d/$name.err" || fail "$name: the listing did not say it met damage: $(cat "$d/$name.err")"
    [ ! -f "$es/Core/catalog.damaged" ] || fail "$name: the damage is still marked after the recovery"
    kept=$(sed -n 's/.*the damaged catalogue is kept as //p' "$d/$name.err")
    "$Q" --datastore "$es" info >"$d/$name.info" || fail "$name: info after the recovery"
    ;;
  checked)
    "$Q" --datastore "$es" info >"$d/$name.info" 2>"$d/$name.err" ||
      fail "$name: info failed on the damage: $(cat "$d/$name.info" "$d/$name.err")"
    grep -q "the check found damage" "$d/$name.err" || fail "$name: info did not check the file: $(cat "$d/$name.err")"
    "$Q" --datastore "$es" list >"$d/$name.list" || fail "$name: list failed after the recovery"
    ;;
  verify)
    status=0
    "$Q" --datastore "$es" verify >"$d/$name.verify" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "$name: verify of a damaged catalogue answered $status"
    grep -q '"sane":false' "$d/$name.verify" || fail "$name: verify found no damage: $(cat "$d/$name.verify")"
    [ -f "$es/Core/catalog.damaged" ] || fail "$name: the damage verify found was not marked"
    [ ! -f "$es/Core/catalog.sqlite.closed" ] || fail "$name: verify's close stamped the damaged file as sound"
    ;;
  esac
  if [ "$2" = cut ] || [ "$2" = verify ]; then
    "$Q" --datastore "$es" info >"$d/$name.info" 2>"$d/$name.err" ||
      fail "$name: the first start after the damage failed: $(cat "$d/$name.info" "$d/$name.err")"
    "$Q" --datastore "$es" list >"$d/$name.list" || fail "$name: list failed after the recovery"
  fi
  grep -q "photos came back" "$d/$name.err" || fail "$name: the start did not say how many photos came back"
  sqlite3 "$db" "SELECT item_id || ' ' || keyword_id FROM photo_keyword" >"$d/$name.links"
  /usr/bin/python3 - "$d/$name" "$kept" <<'PY' || fail "$name: photos the walk reads did not come back"
import json, os, sys
base = sys.argv[1]
walk = json.load(open(base + ".walk"))
info = json.loads(open(base + ".info").read())
listed = {}
for line in open(base + ".list"):
    o = json.loads(line)
    listed[o["key"].split(":")[1]] = [o["rating"], o["label"]]
links = set(tuple(map(int, l.split())) for l in open(base + ".links") if l.strip())
missing = [k for k in walk["photos"] if k not in listed]
wrong = [k for k in walk["photos"] if k in listed and listed[k] != walk["photos"][k]]
lost = [l for l in walk["links"] if tuple(l) not in links]
recovered = info.get("recovered") or {}
kept = recovered.get("kept") or sys.argv[2]
print(f"{os.path.basename(base)}: walk {len(walk['photos'])} photos, listed {len(listed)}, "
      f"{recovered.get('with_marks')} with marks of {recovered.get('of')}; missing {len(missing)}, wrong {len(wrong)}, "
      f"links lost {len(lost)} of {len(walk['links'])}")
ok = not missing and not wrong and not lost and info["restored"] and os.path.exists(kept)
ok = ok and open(kept, "rb").read() == open(base + ".damaged", "rb").read() and len(walk["photos"]) > 0
sys.exit(0 if ok else 1)
PY
  # A later start opens the recovered file as it is.
  "$Q" --datastore "$es" info >"$d/$name.again" 2>&1 || fail "$name: the second start failed"
  grep -q '"recovered":null' "$d/$name.again" || fail "$name: the second start recovered again"
}

check cut90 cut 90
check cut50 cut 50
check spoiled spoil 1
check verified verify 2
check checked checked 3
echo "PASS"
