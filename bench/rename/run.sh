#!/usr/bin/env bash
# Renaming many photos from one template on a generated, catalogued folder (by default 2,000 JPEGs
# with EXIF capture dates, each with an XMP sidecar): `qvfileop batch-rename --template
# '{date_ISO}-{seq_nnnn}'` (the names, their checks, the two-phase rename with the sidecars and the
# catalogue following) and its --dry-run (names and checks only) against exiftool's FileName rename
# of copies of the same JPEGs (the JPEGs only: no sidecar, no catalogue), in the same run. The
# results are checked on disk.
# Usage: bench/rename/run.sh BUILD   (a tree with qvfileop and qvcatalog; the figures mean most from
#        a release tree)    RENAME_BENCH_PHOTOS=N (2000)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/rename/run.sh BUILD}" && pwd)
qf="$build/tools/qvfileop/qvfileop"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qf" ] && [ -x "$qc" ] || { echo "qvfileop and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
photos=${RENAME_BENCH_PHOTOS:-2000}
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
convert -size 320x240 xc:teal -quality 85 base.jpg
exiftool -q -overwrite_original "-DateTimeOriginal=2026:03:14 10:00:00" base.jpg
make_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  for i in $(seq 1 "$photos"); do
    n=$(printf %05d "$i")
    cp base.jpg "$1/IMG_$n.jpg"
    [ "$2" = sidecars ] && printf '<x:xmpmeta>%s</x:xmpmeta>\n' "$n" >"$1/IMG_$n.xmp"
  done
  return 0
}
echo "folder: $photos JPEGs with capture dates, each with an XMP sidecar ($((photos * 2)) files)"
make_folder ours sidecars
"$qc" add "$PWD/ours" >/dev/null 2>>qvcatalog.log
template='{date_ISO}-{seq_nnnn}'
sync
start=$(date +%s%N)
"$qf" batch-rename --template "$template" --dry-run ours/*.jpg >dry.json 2>>qvfileop.log
dry_wall=$(ms "$start")
dry_ms=$(sed -n 's/.*"command":"batch-rename --dry-run","ms":\([0-9]*\),"result":0.*/\1/p' dry.json)
[ -n "$dry_ms" ] || { echo "the dry run failed: $(tail -n 2 dry.json)" >&2; exit 1; }
sync
start=$(date +%s%N)
"$qf" batch-rename --template "$template" ours/*.jpg >run.json 2>>qvfileop.log
ours_wall=$(ms "$start")
grep -q '"command":"batch-rename","ms":[0-9]*,\("report":"",\)\?"result":0' run.json ||
  { echo "the rename failed: $(tail -n 1 run.json)" >&2; exit 1; }
ours_ms=$(sed -n 's/.*"command":"batch-rename","ms":\([0-9]*\).*/\1/p' run.json)
[ -f "ours/2026-03-14-$(printf %04d "$photos").jpg" ] && [ -f "ours/2026-03-14-0001.xmp" ] ||
  { echo "the names on disk are not the template's: $(ls ours | head -n 3)" >&2; exit 1; }
make_folder peer none
sync
start=$(date +%s%N)
exiftool -q -d %Y-%m-%d '-FileName<${DateTimeOriginal}-${FileSequence;$_=sprintf("%04d",$_+1)}.%e' peer >/dev/null
peer_ms=$(ms "$start")
[ -f "peer/2026-03-14-0001.jpg" ] || { echo "exiftool did not rename: $(ls peer | head -n 3)" >&2; exit 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "| run | ours (ms) | its process (ms) | exiftool (ms) | ratio (process) |"
echo "|---|---:|---:|---:|---:|"
echo "| rename, sidecars and catalogue | $ours_ms | $ours_wall | $peer_ms | $(ratio "$ours_wall" "$peer_ms") |"
echo "| dry run (names and checks) | $dry_ms | $dry_wall | $peer_ms | $(ratio "$dry_wall" "$peer_ms") |"
