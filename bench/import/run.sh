#!/usr/bin/env bash
# The import of a generated card, 500 six-megapixel JPEGs whose EXIF dates spread over ten days and
# 50 DNGs (the fixtures' DNGs under new names), from a folder on the same disk, through `qvimport
# run --copy --subfolders '{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})'` (each file copied under a
# temporary name, synced, checked, renamed into its dated folder, catalogued), on 8 and on 2
# processors; the peers in the same run on the same card: `cp -a` of DCIM followed by `qvcatalog
# add` of the copy (the floor), and exiftool laying the files out by date the same way. The layouts
# are compared file by file.
# Usage: bench/import/run.sh BUILD   (a release tree with qvimport and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/import/run.sh BUILD}" && pwd)
qi="$build/tools/qvimport/qvimport"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qi" ] && [ -x "$qc" ] || { echo "qvimport and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
jpegs=${IMPORT_BENCH_JPEGS:-500}
bench_photograph
card="$PWD/card/DCIM/100BENCH"
mkdir -p "$card"
convert in.ppm -quality 92 base.jpg
rm -f in.ppm
# Ten days of dates, one base file each; the card's photos are copies of them.
for d in $(seq 0 9); do
  cp base.jpg "day$d.jpg"
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:05:$(printf %02d $((d + 10))) 10:00:00" "day$d.jpg"
done
for i in $(seq 1 "$jpegs"); do cp "day$((i % 10)).jpg" "$card/IMG_$(printf %04d "$i").jpg"; done
dngs=("$bench_root"/tests/fixtures/dng/*.dng)
for i in $(seq 1 50); do cp "${dngs[$((i % ${#dngs[@]}))]}" "$card/RAW_$(printf %04d "$i").dng"; done
echo "card: $jpegs JPEGs and 50 DNGs, $(du -sm card | cut -f1) MB"
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
# Each "/" part is a folder level; the group makes one folder of the date's three fields and their dashes.
template='{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})'
layout() { (cd "$1" && find . -type f | sort); }
for cpus in 8 2; do
  list=$([ "$cpus" = 8 ] && echo 2-9 || echo 2-3)
  rm -rf ours floor peer "$ZELK_HOME"
  mkdir -p ours floor peer "$ZELK_HOME"
  sync
  start=$(date +%s%N)
  taskset -c "$list" "$qi" run --source card --dest ours --copy --subfolders "$template" >ours.json
  ours=$(ms "$start")
  grep -c '"code":0' ours.json | grep -qx $((jpegs + 50)) || { echo "qvimport imported not all:" >&2; tail -3 ours.json >&2; exit 1; }
  # One copy of the card on the disk at a time: the layouts are compared as lists.
  layout ours | grep jpg >ours.list
  rm -rf ours
  sync
  start=$(date +%s%N)
  taskset -c "$list" cp -a card/DCIM floor/
  taskset -c "$list" "$qc" add "$PWD/floor" >/dev/null
  floor=$(ms "$start")
  rm -rf floor
  sync
  # The same floor with its copies on the disk before it ends, as ours puts each copy there
  # before it takes its name (a catalogue of its own, as the first floor's).
  rm -rf "$ZELK_HOME"
  mkdir -p floor "$ZELK_HOME"
  start=$(date +%s%N)
  taskset -c "$list" cp -a card/DCIM floor/
  sync
  taskset -c "$list" "$qc" add "$PWD/floor" >/dev/null
  synced=$(ms "$start")
  rm -rf floor
  sync
  start=$(date +%s%N)
  taskset -c "$list" exiftool -q -o peer/ '-Directory<DateTimeOriginal' -d "peer/%Y/%Y-%m-%d" -r card/DCIM
  peer=$(ms "$start")
  layout peer | grep jpg >peer.list
  rm -rf peer
  # DNGs without an EXIF date land by their file date in ours and in the folder exiftool is given
  # in its; the JPEGs' layouts must be equal.
  if [ "$(wc -l <ours.list)" != "$jpegs" ] || ! diff ours.list peer.list >/dev/null; then
    echo "the layouts differ from exiftool's" >&2
    diff ours.list peer.list | head >&2 || true
    exit 1
  fi
  echo "$cpus processors: qvimport run ${ours} ms, cp -a + qvcatalog add ${floor} ms, cp -a + sync + qvcatalog add" \
    "${synced} ms, exiftool ${peer} ms, ratio to the floor $(/usr/bin/python3 -c "print(f'{$ours / $floor:.2f}')")," \
    "to the synced floor $(/usr/bin/python3 -c "print(f'{$ours / $synced:.2f}')")," \
    "to exiftool $(/usr/bin/python3 -c "print(f'{$ours / $peer:.2f}')")"
done
