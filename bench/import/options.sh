#!/usr/bin/env bash
# The import's options on a generated card of 500 JPEGs (two megapixels, EXIF dates over five days):
# `qvimport run --rename '{filename}-{seq_nnn}' --metadata-json FILE` (ten fields stamped on every
# photo's catalogue record) against the same import without options, twice each, alternating, in one
# run; then every imported photo's record read back with `qvcatalog get --metadata` and compared with
# what was set, field by field. Peer: `exiftool -overwrite_original` writing the same ten fields into
# copies of the card's files (recorded, not a floor: it rewrites the files, the import does not).
# Usage: bench/import/options.sh BUILD [COUNT]   (a release tree with qvimport and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/import/options.sh BUILD [COUNT]}" && pwd)
count=${2:-500}
qi="$build/tools/qvimport/qvimport"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qi" ] && [ -x "$qc" ] || { echo "qvimport and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
card="$PWD/card/DCIM/100BENCH"
mkdir -p "$card"
convert -size 1600x1200 plasma:fractal -quality 90 base.jpg
for d in $(seq 0 4); do
  cp base.jpg "day$d.jpg"
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:03:$(printf %02d $((d + 10))) 10:00:00" "day$d.jpg"
done
for i in $(seq 1 "$count"); do cp "day$((i % 5)).jpg" "$card/IMG_$(printf %04d "$i").jpg"; done
echo "card: $count JPEGs, $(du -sm card | cut -f1) MB"
cat >fields.json <<'JSON'
{"copyright": "(c) 2026 Ana Lima", "artists": ["Ana Lima"], "hierarchicalKeywords": ["Paris"], "keywords": ["Paris"],
 "description": "Evening at the tower", "title": "Tower", "headline": "Paris at dusk", "city": "Paris",
 "country": "France", "gps": "48.8584 N, 2.2945 E", "gpsLatitude": 48.8584, "gpsLongitude": 2.2945,
 "rating": 4, "label": "Yellow"}
JSON
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
run() {  # run NAME [OPTIONS...]: a fresh home and destination, one import; its milliseconds in T
  local name=$1
  shift
  rm -rf "$ZELK_HOME" "dest-$name"
  mkdir -p "$ZELK_HOME" "dest-$name"
  sync
  local start
  start=$(date +%s%N)
  "$qi" run --source card --dest "dest-$name" "$@" >"$name.json"
  T=$(ms "$start")
  [ "$(grep -c '"code":0' "$name.json")" = "$count" ] || { echo "$name imported not all" >&2; tail -3 "$name.json" >&2; exit 1; }
}
declare -a plain options
for round in 1 2; do
  run plain
  plain+=("$T")
  rm -rf dest-plain
  run options --rename '{filename}-{seq_nnn}' --metadata-json fields.json
  options+=("$T")
done
# Every photo's record as it was set (the last options run's home), and the names in sequence.
/usr/bin/python3 - "$qc" "dest-options" "$count" <<'PY'
import json, os, subprocess, sys
qc, dest, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
want = json.load(open("fields.json"))
names = sorted(os.listdir(dest))
expected = sorted("IMG_%04d-%03d.jpg" % (i, i) for i in range(1, count + 1))
assert names == expected, "names: %s ..." % names[:3]
bad = {}
for name in names:
    record = json.loads(subprocess.run([qc, "get", "--metadata", os.path.join(dest, name)], check=True,
                                       capture_output=True, text=True).stdout)
    for key, value in want.items():
        got = record.get(key)
        same = abs(got - value) < 1e-6 if isinstance(value, float) and isinstance(got, float) else got == value
        if not same: bad.setdefault(key, 0); bad[key] += 1
print("| field | photos with the value set |")
print("|---|---:|")
for key in want:
    print("| %s | %d of %d |" % (key, count - bad.get(key, 0), count))
sys.exit(1 if bad else 0)
PY
# The peer: exiftool writing the same fields into copies of the files.
rm -rf peer
cp -a card peer
start=$(date +%s%N)
exiftool -q -overwrite_original -r "-Copyright=(c) 2026 Ana Lima" "-Artist=Ana Lima" "-Subject=Paris" \
  "-Description=Evening at the tower" "-Title=Tower" "-Headline=Paris at dusk" "-City=Paris" "-Country=France" \
  "-GPSLatitude=48.8584" "-GPSLatitudeRef=N" "-GPSLongitude=2.2945" "-GPSLongitudeRef=E" "-Rating=4" "-Label=Yellow" peer
peer=$(ms "$start")
echo
echo "| run | without options | with rename and ten fields | ratio | exiftool (ten fields into copies) |"
echo "|---|---:|---:|---:|---:|"
for i in 0 1; do
  echo "| $((i + 1)) | ${plain[$i]} ms | ${options[$i]} ms | $(awk -v a="${options[$i]}" -v b="${plain[$i]}" 'BEGIN { printf "%.2f", a / b }') | $([ "$i" = 0 ] && echo "$peer ms" || echo -) |"
done
