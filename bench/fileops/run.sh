#!/usr/bin/env bash
# File operations of the browse grid on a generated, catalogued tree of photo groups (by default 500:
# a small DNG, its JPEG twin of 24 megapixels, an XMP and a settings sidecar, so 2,000 files),
# through `qvfileop` (the file-operation service and its engine, the catalogue following), against
# the plain tools on the same files in the same run: copy vs `cp -a`, a move on one file system vs
# `mv`, a move to another file system (a folder on /dev/shm, when FILEOPS_BENCH_OTHER names no other)
# vs `rsync -a --remove-source-files`, the Trash vs `gio trash`, and the put-back (qvfileop's undo of
# its Trash) vs `gio trash --restore`. Each result is checked on disk.
# Each operation is timed as the whole command a user runs (qvfileop's process with its start, the
# peer's process), pinned to the same processors, in paired rounds whose order alternates (ours
# first, then the peer first), the disk synced before each; the figures are the medians.
# Usage: bench/fileops/run.sh BUILD   (a tree with qvfileop and qvcatalog; the figures mean most from
#        a release tree)
#        FILEOPS_BENCH_PHOTOS=N (500), FILEOPS_BENCH_SIZE=WxH (6000x4000), FILEOPS_BENCH_OTHER=DIR,
#        FILEOPS_BENCH_RUNS=N (3 rounds), FILEOPS_BENCH_CPUS=LIST (2-5, for taskset)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/fileops/run.sh BUILD}" && pwd)
qf="$build/tools/qvfileop/qvfileop"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qf" ] && [ -x "$qc" ] || { echo "qvfileop and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "rsync" rsync
bench_require "libglib2.0-bin" gio
bench_require "util-linux" taskset
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
# gio's Trash and ours lie under the bench's folder, never in the real home.
export XDG_DATA_HOME="$work/xdg"
mkdir -p "$XDG_DATA_HOME"
photos=${FILEOPS_BENCH_PHOTOS:-500}
size=${FILEOPS_BENCH_SIZE:-6000x4000}
runs=${FILEOPS_BENCH_RUNS:-3}
cpus=${FILEOPS_BENCH_CPUS:-2-5}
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
# A tree for an operation that renames or removes what it is given: hard links of the master's
# files (the same bytes without writing them again), catalogued when ours is to run on it.
link_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -al master/. "$1/"
  if [ "${2:-}" = catalogued ]; then "$qc" add "$PWD/$1" >/dev/null 2>>qvcatalog.log; fi
}
files() { find "$1" -type f | wc -l; }
raws() { ls "$1"/*.dng; }
# timed CMD...: the command pinned to the bench's processors after a sync; MS its wall time.
timed() {
  local start
  sync
  start=$(date +%s%N)
  taskset -c "$cpus" "$@"
  MS=$((($(date +%s%N) - start) / 1000000))
}
# ours ARGS...: qvfileop timed whole; OWN the operation's own milliseconds from its line.
ours() {
  local out
  timed "$qf" "$@" >ours.json 2>>qvfileop.log
  out=$(cat ours.json)
  echo "$out" | grep -v '"result":0' && { echo "qvfileop $*: failed" >&2; exit 1; }
  OWN=$(echo "$out" | sed -n 's/.*"ms":\([0-9]*\).*/\1/p' | head -n 1)
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
rows=()
# row NAME: one table row of the rounds' samples in OURS, OWNS and PEER.
row() {
  local pairs="" i
  for i in "${!OURS[@]}"; do pairs+="${pairs:+ }$(ratio "${OURS[$i]}" "${PEER[$i]:-0}")"; done
  local o p
  o=$(median "${OURS[@]}")
  p=$(median "${PEER[@]}")
  rows+=("| $1 | $o | $(median "${OWNS[@]}") | $p | $(ratio "$o" "$p") | $pairs |")
}
echo "tree: $photos groups, $((photos * 4)) files, $(du -sm base.jpg | cut -f1) MB a JPEG ($size);" \
  "$runs paired rounds, order alternating, on processors $cpus"
make_tree master
"$qc" add "$PWD/master" >/dev/null 2>>qvcatalog.log

# Copy into a new folder of the same file system.
OURS=() OWNS=() PEER=()
for r in $(seq 1 "$runs"); do
  for side in $([ $((r % 2)) = 1 ] && echo ours peer || echo peer ours); do
    mkdir -p "copy$r.$side"
    if [ "$side" = ours ]; then
      ours copy $(raws master) "$PWD/copy$r.$side"
      OURS+=("$MS") OWNS+=("$OWN")
    else
      timed cp -a master/. "copy$r.$side/"
      PEER+=("$MS")
    fi
    [ "$(files "copy$r.$side")" = $((photos * 4)) ] || { echo "copy ($side): $(files "copy$r.$side") files" >&2; exit 1; }
    rm -rf "copy$r.$side"
  done
done
row "copy ($((photos * 4)) files) vs \`cp -a\`"

# A move within the file system, the catalogue following: there and back each round.
OURS=() OWNS=() PEER=()
for r in $(seq 1 "$runs"); do
  for side in $([ $((r % 2)) = 1 ] && echo ours peer || echo peer ours); do
    mkdir -p "moved$r.$side"
    if [ "$side" = ours ]; then
      ours move $(raws master) "$PWD/moved$r.$side"
      OURS+=("$MS") OWNS+=("$OWN")
      [ "$(files "moved$r.$side")" = $((photos * 4)) ] && [ "$(files master)" = 0 ] || { echo "qvfileop move left files behind" >&2; exit 1; }
      ours move $(raws "moved$r.$side") "$PWD/master"
      OURS+=("$MS") OWNS+=("$OWN")
    else
      timed mv master/* "moved$r.$side/"
      PEER+=("$MS")
      timed mv "moved$r.$side"/* master/
      PEER+=("$MS")
    fi
    [ "$(files master)" = $((photos * 4)) ] || { echo "the move back left $(files master) files" >&2; exit 1; }
    rmdir "moved$r.$side"
  done
done
row "move on one file system vs \`mv\`"

# A move to another file system: copied, compared, flushed, then the source removed.
other=${FILEOPS_BENCH_OTHER:-/dev/shm/fileops-bench.$$}
mkdir -p "$other"
if [ "$(stat -c %d "$other")" != "$(stat -c %d .)" ]; then
  OURS=() OWNS=() PEER=()
  for r in $(seq 1 "$runs"); do
    for side in $([ $((r % 2)) = 1 ] && echo ours peer || echo peer ours); do
      mkdir -p "$other/$side$r"
      if [ "$side" = ours ]; then
        link_tree across catalogued
        ours move $(raws across) "$other/$side$r"
        OURS+=("$MS") OWNS+=("$OWN")
      else
        link_tree across
        timed rsync -a --remove-source-files across/ "$other/$side$r/"
        PEER+=("$MS")
      fi
      [ "$(files "$other/$side$r")" = $((photos * 4)) ] && [ "$(files across)" = 0 ] ||
        { echo "move across ($side): $(files "$other/$side$r") files there, $(files across) left" >&2; exit 1; }
      rm -rf "${other:?}/$side$r" across
    done
  done
  row "move to another file system vs \`rsync -a --remove-source-files\`"
else
  echo "$other lies on this file system: no move across file systems measured"
fi
rmdir "$other" 2>/dev/null || true

# The Trash (the home's, on this file system: ours lies in ZELK_HOME, gio's in XDG_DATA_HOME).
trashed() { find "$XDG_DATA_HOME/Trash/files" "$ZELK_HOME/.local/share/Trash/files" -type f 2>/dev/null | wc -l; }
OURS=() OWNS=() PEER=()
for r in $(seq 1 "$runs"); do
  for side in $([ $((r % 2)) = 1 ] && echo ours peer || echo peer ours); do
    if [ "$side" = ours ]; then
      link_tree bin catalogued
      ours trash $(raws bin)
      OURS+=("$MS") OWNS+=("$OWN")
    else
      link_tree bin
      timed gio trash bin/*
      PEER+=("$MS")
    fi
    [ "$(files bin)" = 0 ] || { echo "trash ($side) left $(files bin) files" >&2; exit 1; }
    [ "$(trashed)" = $((photos * 4)) ] || { echo "trash ($side): $(trashed) files in the Trash" >&2; exit 1; }
    rm -rf "$XDG_DATA_HOME/Trash" "$ZELK_HOME/.local/share/Trash" bin
  done
done
row "Trash ($((photos * 4)) files) vs \`gio trash\`"

# The put-back: qvfileop's undo of its Trash in the same process (no tool of ours puts back alone).
link_tree bin catalogued
"$qf" --undo trash $(raws bin) >trash.json 2>>qvfileop.log
grep -q '"command":"undo trash".*"result":0' trash.json || { echo "qvfileop trash: $(cat trash.json)" >&2; exit 1; }
[ "$(files bin)" = $((photos * 4)) ] || { echo "the put-back left $(files bin) files" >&2; exit 1; }
back_ms=$(sed -n 's/.*"command":"undo trash","ms":\([0-9]*\).*/\1/p' trash.json)
gio trash bin/*
start=$(date +%s%N)
gio trash --restore $(gio list trash:// 2>/dev/null | sed 's|^|trash:///|') 2>/dev/null && restored=1 || restored=0
peer=$((($(date +%s%N) - start) / 1000000))
if [ "$restored" = 1 ] && [ "$(files bin)" = $((photos * 4)) ]; then
  rows+=("| put-back of the Trash (qvfileop's undo, its own time) vs \`gio trash --restore\` | - | $back_ms | $peer | $(ratio "$back_ms" "$peer") | |")
else
  echo "gio trash --restore did not put the files back here; qvfileop's put-back: $back_ms ms"
fi

echo
echo "| operation | qvfileop, whole command (ms) | its operation (ms) | peer (ms) | ratio | ratio by round |"
echo "|---|---:|---:|---:|---:|---|"
printf '%s\n' "${rows[@]}"
