#!/usr/bin/env bash
# The find-similar window's resolving commands on generated, catalogued marked photos (by default
# 2,000: 1,000 JPEGs and 1,000 small DNGs, each with an XMP and a settings sidecar), through
# `qvfindsimilar resolve` (the window's commands over the file-operation service and the catalogue),
# against the plain tools on the same files in the same run: the Trash vs `gio trash` of the same
# files, its undo vs `gio trash --restore`, the move into a new subfolder vs `mv`, the reject vs
# `qvcatalog set --flag 2`. Each result is checked on disk.
# Usage: bench/findsimilar/resolve.sh BUILD   (a tree with qvfindsimilar and qvcatalog; the figures
#        mean most from a release tree)   FINDSIMILAR_BENCH_PHOTOS=N (2000)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/findsimilar/resolve.sh BUILD}" && pwd)
qf="$build/tools/qvfindsimilar/qvfindsimilar"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qf" ] && [ -x "$qc" ] || { echo "qvfindsimilar and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libglib2.0-bin" gio
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
# gio's Trash and ours lie under the bench's folder, never in the real home.
export XDG_DATA_HOME="$work/xdg"
mkdir -p "$XDG_DATA_HOME"
photos=${FINDSIMILAR_BENCH_PHOTOS:-2000}
convert -size 1600x1200 plasma:fractal -quality 90 base.jpg
dng=("$bench_root"/tests/fixtures/dng/*.dng)
[ -e "${dng[0]}" ] || { echo "no DNG in tests/fixtures/dng" >&2; exit 1; }
# make_tree DIR: the photos, half JPEGs and half DNGs (never a raw and a JPEG of one name), each
# with its sidecars; catalogued.
make_tree() {
  rm -rf "$1"
  mkdir -p "$1"
  for i in $(seq 1 "$photos"); do
    n=$(printf %05d "$i")
    if [ $((i % 2)) = 0 ]; then cp base.jpg "$1/IMG_$n.jpg"; else cp "${dng[$((i % ${#dng[@]}))]}" "$1/IMG_$n.dng"; fi
    printf '<x:xmpmeta>%s</x:xmpmeta>\n' "$n" >"$1/IMG_$n.xmp"
    printf 'settings of %s\n' "$n" >"$1/IMG_$n.zelk"
  done
  "$qc" add "$PWD/$1" >/dev/null 2>>qvcatalog.log
}
files() { find "$1" -type f | wc -l; }
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
photo_paths() { ls "$PWD/$1"/IMG_*.jpg "$PWD/$1"/IMG_*.dng; }
# ours COMMAND-LINE...: the command's own milliseconds of the line named NAME in OURS_<n>.
ours() {
  sync
  local start
  start=$(date +%s%N)
  "$qf" resolve "$@" >resolve.json 2>>qvfindsimilar.log
  WALL=$(ms "$start")
  grep -v '"result":0' resolve.json && { echo "qvfindsimilar resolve $*: failed" >&2; exit 1; }
  return 0
}
figure() { sed -n "s/.*\"command\":\"$1\",\"ms\":\([0-9]*\).*/\1/p" resolve.json; }
rows=()
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() { rows+=("| $1 | $2 | $3 | $4 | $(ratio "$2" "$4") |"); }
total=$((photos * 3))
echo "photos: $photos marked ($((photos / 2)) JPEGs of 1600 x 1200, $((photos - photos / 2)) DNGs), $total files with the sidecars"

# The Trash and its undo.
make_tree src
ours --trash --undo $(photo_paths src)
[ "$(files src)" = "$total" ] || { echo "the put-back left $(files src) files" >&2; exit 1; }
trash=$(figure trash)
back=$(figure "undo trash")
sync
start=$(date +%s%N)
gio trash src/*
peer=$(ms "$start")
[ "$(files src)" = 0 ] || { echo "gio trash left files" >&2; exit 1; }
row "Trash ($total files) vs \`gio trash\`" "$trash" "$WALL" "$peer"
start=$(date +%s%N)
if gio trash --restore $(gio trash --list 2>/dev/null | cut -f1) 2>/dev/null && [ "$(files src)" = "$total" ]; then
  row "put-back (the Trash's undo) vs \`gio trash --restore\`" "$back" - "$(ms "$start")"
else
  echo "gio trash --restore did not put the files back here; the Trash's undo: $back ms"
fi

# The move into a new subfolder.
make_tree mv
ours --move burst $(photo_paths mv)
[ "$(files mv/burst)" = "$total" ] || { echo "the move left $(files mv/burst) files in the subfolder" >&2; exit 1; }
moved=$(figure move)
wall=$WALL
rm -rf peer && mkdir -p peer && make_tree peer
sync
start=$(date +%s%N)
mkdir peer/burst && mv peer/IMG_* peer/burst/
row "move into a new subfolder vs \`mv\`" "$moved" "$wall" "$(ms "$start")"

# The reject.
make_tree rj
ours --reject $(photo_paths rj)
rejected=$(figure reject)
wall=$WALL
flagged=0
for f in $(photo_paths rj | head -n 20); do "$qc" get "$f" | grep -q '"flags":2\b' && flagged=$((flagged + 1)); done
[ "$flagged" = 20 ] || { echo "only $flagged of 20 photos read back rejected" >&2; exit 1; }
start=$(date +%s%N)
"$qc" set --flag 2 $(photo_paths rj) >/dev/null 2>>qvcatalog.log
row "reject vs \`qvcatalog set --flag 2\`" "$rejected" "$wall" "$(ms "$start")"

echo
echo "| operation | qvfindsimilar (ms) | its process (ms) | peer (ms) | ratio |"
echo "|---|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
