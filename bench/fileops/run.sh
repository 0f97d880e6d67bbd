#!/usr/bin/env bash
# File operations of the browse grid on a generated, catalogued tree of photo groups (by default 500:
# a small DNG, its JPEG twin of 24 megapixels, an XMP and a settings sidecar, so 2,000 files),
# through `qvfileop` (the file-operation service and its engine, the catalogue following), against
# the plain tools on the same files in the same run: copy vs `cp -a`, a move on one file system vs
# `mv`, a move to another file system (a folder on /dev/shm, when FILEOPS_BENCH_OTHER names no other)
# vs `rsync -a --remove-source-files`, the Trash vs `gio trash`, and the put-back (qvfileop's undo of
# its Trash) vs `gio trash --restore`. Each result is checked on disk.
# Usage: bench/fileops/run.sh BUILD   (a tree with qvfileop and qvcatalog; the figures mean most from
#        a release tree)
#        FILEOPS_BENCH_PHOTOS=N (500), FILEOPS_BENCH_SIZE=WxH (6000x4000), FILEOPS_BENCH_OTHER=DIR
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/fileops/run.sh BUILD}" && pwd)
qf="$build/tools/qvfileop/qvfileop"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qf" ] && [ -x "$qc" ] || { echo "qvfileop and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "rsync" rsync
bench_require "libglib2.0-bin" gio
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
# gio's Trash and ours lie under the bench's folder, never in the real home.
export XDG_DATA_HOME="$work/xdg"
mkdir -p "$XDG_DATA_HOME"
photos=${FILEOPS_BENCH_PHOTOS:-500}
size=${FILEOPS_BENCH_SIZE:-6000x4000}
bench_photograph
convert in.ppm -resize "$size!" -quality 92 base.jpg
rm -f in.ppm
dng=("$bench_root"/tests/fixtures/dng/*.dng)
make_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  for i in $(seq 1 "$photos"); do
    n=$(printf %04d "$i")
    cp "${dng[$((i % ${#dng[@]}))]}" "$1/IMG_$n.dng"
    cp base.jpg "$1/IMG_$n.jpg"
    printf '<x:xmpmeta>%s</x:xmpmeta>\n' "$n" >"$1/IMG_$n.xmp"
    printf 'settings of %s\n' "$n" >"$1/IMG_$n.zelk"
  done
}
files() { find "$1" -type f | wc -l; }
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
# ours_ms ARGS...: qvfileop with the tree's raws (the twins and sidecars follow): OURS the
# operation's own milliseconds, WALL the whole process's (its start opens the catalogue).
ours_ms() {
  local start out
  sync
  start=$(date +%s%N)
  out=$("$qf" "$@" 2>>qvfileop.log)
  WALL=$(ms "$start")
  echo "$out" | grep -v '"result":0' && { echo "qvfileop $*: failed" >&2; exit 1; }
  OURS=$(echo "$out" | sed -n 's/.*"ms":\([0-9]*\).*/\1/p' | head -n 1)
}
raws() { ls "$1"/*.dng; }
echo "tree: $photos groups, $((photos * 4)) files, $(du -sm base.jpg | cut -f1) MB a JPEG ($size)"
rows=()
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() { rows+=("| $1 | $2 | ${WALL:--} | $3 | $(ratio "$2" "$3") |"); }

# Copy into another folder of the same file system.
make_tree src
"$qc" add "$PWD/src" >/dev/null 2>>qvcatalog.log
mkdir -p dst
ours_ms copy $(raws src) "$PWD/dst"
[ "$(files dst)" = $((photos * 4)) ] || { echo "qvfileop copy: $(files dst) files" >&2; exit 1; }
rm -rf dst peer
mkdir -p peer
sync
start=$(date +%s%N)
cp -a src/. peer/
peer=$(ms "$start")
row "copy ($((photos * 4)) files)" "$OURS" "$peer"
rm -rf peer

# A move within the file system, the catalogue following.
mkdir -p dst
ours_ms move $(raws src) "$PWD/dst"
[ "$(files dst)" = $((photos * 4)) ] && [ "$(files src)" = 0 ] || { echo "qvfileop move left files behind" >&2; exit 1; }
mkdir -p peer
sync
start=$(date +%s%N)
mv dst/* peer/
peer=$(ms "$start")
row "move on one file system" "$OURS" "$peer"
rm -rf peer dst

# A move to another file system: copied, compared, flushed, then the source removed.
other=${FILEOPS_BENCH_OTHER:-/dev/shm/fileops-bench.$$}
mkdir -p "$other"
if [ "$(stat -c %d "$other")" != "$(stat -c %d .)" ]; then
  make_tree src
  "$qc" add "$PWD/src" >/dev/null 2>>qvcatalog.log
  ours_ms move $(raws src) "$other"
  [ "$(files "$other")" = $((photos * 4)) ] || { echo "qvfileop move across: $(files "$other") files" >&2; exit 1; }
  rm -rf "${other:?}"/*
  make_tree src
  sync
  start=$(date +%s%N)
  rsync -a --remove-source-files src/ "$other/"
  peer=$(ms "$start")
  row "move to another file system" "$OURS" "$peer"
  rm -rf "${other:?}"/* src
else
  echo "$other lies on this file system: no move across file systems measured"
fi
rmdir "$other" 2>/dev/null || true

# The Trash, and the put-back by undo.
make_tree src
"$qc" add "$PWD/src" >/dev/null 2>>qvcatalog.log
start=$(date +%s%N)
"$qf" --undo trash $(raws src) >trash.json 2>>qvfileop.log
WALL=$(ms "$start")
grep -q '"command":"trash".*"result":0' trash.json && grep -q '"command":"undo trash".*"result":0' trash.json ||
  { echo "qvfileop trash: $(cat trash.json)" >&2; exit 1; }
[ "$(files src)" = $((photos * 4)) ] || { echo "the put-back left $(files src) files" >&2; exit 1; }
trash_ms=$(sed -n 's/.*"command":"trash","ms":\([0-9]*\).*/\1/p' trash.json)
back_ms=$(sed -n 's/.*"command":"undo trash","ms":\([0-9]*\).*/\1/p' trash.json)
sync
start=$(date +%s%N)
gio trash src/*
peer=$(ms "$start")
WALL=-
row "Trash ($((photos * 4)) files; qvfileop's own figure)" "$trash_ms" "$peer"
start=$(date +%s%N)
gio trash --restore $(gio list trash:// 2>/dev/null | sed 's|^|trash:///|') 2>/dev/null && restored=1 || restored=0
peer=$(ms "$start")
if [ "$restored" = 1 ] && [ "$(files src)" = $((photos * 4)) ]; then
  row "put-back of the Trash (qvfileop's undo)" "$back_ms" "$peer"
else
  echo "gio trash --restore did not put the files back here; qvfileop's put-back: $back_ms ms"
fi

echo
echo "| operation | qvfileop (ms) | its process (ms) | peer (ms) | ratio |"
echo "|---|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
