#!/usr/bin/env bash
# The user's data as a whole, against the plain tools in the same run:
# - the backup of a generated library (a catalogue of USERDATA_BENCH_PHOTOS photos, 100,000 by
#   default, with ratings and keywords, and USERDATA_BENCH_EXTRAS_MB of extras, 500 by default:
#   half incompressible, half text) with `qvcatalog backup` vs `zip -r -6` of the same folders;
# - its restore with `qvcatalog restore` (unpacked, both databases verified, swapped in) vs
#   `unzip -q` of the same archive;
# - one keyword put on 2,000 catalogued photos with the program's sidecar writer listening
#   (`qvcatalog sidecar --keyword`, on 4 cores), every sidecar written: the time from the keyword to
#   the last write in the trace, once creating the sidecars and once rewriting them, beside
#   `exiftool` writing 2,000 `.xmp` files (created with -o, then rewritten with -overwrite_original).
# Each figure is the median of USERDATA_BENCH_RUNS runs (3), wall time of the whole process.
# Usage: bench/userdata/run.sh BUILD   (a tree with qvcatalog and qvcatalog-userdata; a release
#        tree for figures that mean something)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/userdata/run.sh BUILD}" && pwd)
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qc" ] && [ -x "$build/tools/qvcatalog/qvcatalog-userdata" ] ||
  { echo "qvcatalog and qvcatalog-userdata must be built in $build" >&2; exit 1; }
bench_require "zip" zip
bench_require "unzip" unzip
bench_require "libimage-exiftool-perl" exiftool
bench_require "util-linux" taskset
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
unset ZELK_STARTUP_TRACE
photos=${USERDATA_BENCH_PHOTOS:-100000}
extras_mb=${USERDATA_BENCH_EXTRAS_MB:-500}
runs=${USERDATA_BENCH_RUNS:-3}
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
rows=()
row() { rows+=("| $1 | $2 | $3 | $(ratio "$2" "$3") | $4 |"); }

# The library: the catalogue, its settings database, the extras and the common folder.
"$qc" gen --photos "$photos" --folders $((photos / 1000 + 1)) --albums 50 --root "$work/photos" >gen.json
"$qc" backup "$work/first.qvbackup" >/dev/null  # the settings service's first start makes its database
rm -f "$work/first.qvbackup"
family="$ZELK_HOME/.local/share/Zelk"
data=$(find "$family" -maxdepth 1 -type d -name 'Zelk Lumora *' | head -n 1)
edition=${data##*Zelk Lumora }
extras="$family/Extras $edition"
common="$family/Common $edition"
/usr/bin/python3 - "$extras" "$common" "$extras_mb" <<'PY'
import os, random, sys
extras, common, total = sys.argv[1], sys.argv[2], int(sys.argv[3]) << 20
rng = random.Random(7)
words = [("w%d" % i).encode() for i in range(4000)]
written, n = 0, 0
while written < total:
    size = rng.randint(256 << 10, 4 << 20)
    folder = os.path.join(extras if n % 10 else common, "set%02d" % (n % 17))
    os.makedirs(folder, exist_ok=True)
    if n % 2:  # textures and brushes: as good as incompressible
        data = rng.randbytes(size)
        name = "tex%04d.png" % n
    else:  # presets and descriptions: text
        data = b" ".join(rng.choice(words) for _ in range(size // 5))[:size]
        name = "preset%04d.txt" % n
    open(os.path.join(folder, name), "wb").write(data)
    written += len(data)
    n += 1
PY
echo "library: $photos photos ($(du -sm "$data/ExploreService" | cut -f1) MB catalogue), $(du -sm "$extras" "$common" | awk '{ s += $1 } END { print s }') MB of extras in $(find "$extras" "$common" -type f | wc -l) files"
cd "$data"
folders=("ExploreService/Core" "NDService")
cd "$work"

# Backup vs zip -r -6 of the same folders.
ours=() peers=()
for _ in $(seq "$runs"); do
  rm -f ours.qvbackup peer.zip
  sync
  start=$(date +%s%N)
  "$qc" backup "$work/ours.qvbackup" >backup.json
  ours+=("$(ms "$start")")
  grep -q '"result":0' backup.json || { echo "qvcatalog backup: $(cat backup.json)" >&2; exit 1; }
  sync
  start=$(date +%s%N)
  (cd "$data" && zip -q -r -6 "$work/peer.zip" "${folders[@]}") && (cd "$family" && zip -q -r -6 "$work/peer.zip" "Extras $edition" "Common $edition")
  peers+=("$(ms "$start")")
done
row "backup (ours: $(du -m ours.qvbackup | cut -f1) MB, zip: $(du -m peer.zip | cut -f1) MB)" "$(median "${ours[@]}")" "$(median "${peers[@]}")" "≤ 1.20"

# Restore vs unzip -q of the same archive.
ours=() peers=()
for _ in $(seq "$runs"); do
  sync
  start=$(date +%s%N)
  "$qc" restore "$work/ours.qvbackup" >restore.json
  ours+=("$(ms "$start")")
  grep -q '"result":0' restore.json || { echo "qvcatalog restore: $(cat restore.json)" >&2; exit 1; }
  rm -rf peer
  mkdir peer
  sync
  start=$(date +%s%N)
  unzip -q "$work/ours.qvbackup" -d peer
  peers+=("$(ms "$start")")
  rm -rf peer
done
row "restore" "$(median "${ours[@]}")" "$(median "${peers[@]}")" "≤ 1.30"
rm -f ours.qvbackup peer.zip

# One keyword on 2,000 photos: every sidecar written, from the trace, on 4 cores.
export ZELK_HOME="$work/home2"
"$qc" gen --photos 2000 --folders 4 --root "$work/p2000" --files >/dev/null
# The photos' JPEGs alone (gen pairs a few with a raw, which shares their sidecar).
find "$work/p2000" -type f ! -name '*.jpg' -delete
cores=0-3
[ "$(getconf _NPROCESSORS_ONLN)" -ge 4 ] || cores=0
# keyword_ms WORD: the keyword's trace to the last sidecar write, in ms.
keyword_ms() {
  # shellcheck disable=SC2046  # one path a photo
  ZELK_STARTUP_TRACE=1 taskset -c "$cores" "$qc" sidecar --keyword "$1" $(find "$work/p2000" -name '*.jpg' | sort) >keyword.json 2>trace.log
  grep -q '"photos":2000,.*"written":2000' keyword.json || { echo "qvcatalog sidecar --keyword: $(cat keyword.json)" >&2; exit 1; }
  [ "$(grep -c ' sidecar: write ' trace.log)" = 2000 ] || { echo "$(grep -c ' sidecar: write ' trace.log) sidecar writes traced" >&2; exit 1; }
  awk '/ sidecar: keyword / { s = $1 } / sidecar: write / { e = $1 } END { print e - s }' trace.log
}
# exif_ms ARGS...: exiftool on the 2,000 photos' .xmp files, in ms.
exif_ms() {
  local start
  sync
  start=$(date +%s%N)
  taskset -c "$cores" exiftool -q -q "$@" >/dev/null
  ms "$start"
}
sync
first=$(keyword_ms Harbour)
[ "$(find "$work/p2000" -name '*.zelk' | wc -l)" = 2000 ] || { echo "not 2,000 sidecars" >&2; exit 1; }
again=$(keyword_ms Evening)
xfirst=$(exif_ms -o %d%f.xmp -XMP-dc:Subject=Harbour -r -ext jpg "$work/p2000")
[ "$(find "$work/p2000" -name '*.xmp' | wc -l)" = 2000 ] || { echo "exiftool wrote $(find "$work/p2000" -name '*.xmp' | wc -l) .xmp files" >&2; exit 1; }
xagain=$(exif_ms -overwrite_original -XMP-dc:Subject+=Evening -r -ext xmp "$work/p2000")
jpgs=$(find "$work/p2000" -name '*.jpg' | wc -l)
[ "$jpgs" = 2000 ] || { echo "$jpgs photos, not 2,000" >&2; exit 1; }
row "a keyword on 2,000 photos, sidecars created (vs exiftool -o)" "$first" "$xfirst" "ours ≤ 10,000 ms"
row "a keyword on 2,000 photos, sidecars rewritten (vs exiftool -overwrite_original)" "$again" "$xagain" "ours ≤ 10,000 ms"

echo
echo "| operation | ours (ms) | peer (ms) | ratio | goal |"
echo "|---|---:|---:|---:|---|"
printf '%s\n' "${rows[@]}"
