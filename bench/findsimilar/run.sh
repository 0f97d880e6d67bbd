#!/usr/bin/env bash
# The find-similar searches on generated photos with their ground truth (by default 2,000: 400
# originals of 1600 x 1200 at quality 95 with capture times, each with an exact copy (half under the
# same name in a subfolder, half as "X copy.jpg"), a re-encode at quality 60, a 50 % resize and a
# +5 % brightness edit at quality 85, and 400 unrelated photos), catalogued, through `qvfindsimilar
# run`: the look-alike search (method 2, level 2, 60 s) and the duplicates search (method 1, level 3),
# each run cold (a fresh preview cache) and warm; recall per kind of copy and precision of the pairs.
# The peers of the comparison (findimagedupes, rmlint) run when they are installed.
# Usage: bench/findsimilar/run.sh BUILD   FINDSIMILAR_BENCH_ORIGINALS=N (400)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/findsimilar/run.sh BUILD}" && pwd)
qf="$build/tools/qvfindsimilar/qvfindsimilar"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$qf" ] && [ -x "$qc" ] || { echo "qvfindsimilar and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
originals=${FINDSIMILAR_BENCH_ORIGINALS:-400}
mkdir -p set/sub
for i in $(seq 1 "$originals"); do
  n=$(printf %04d "$i")
  convert -seed "$i" -size 1600x1200 plasma:fractal -blur 0x2 -quality 95 "set/P$n.jpg"
  # Each original a minute from the next, its copies within the same second.
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:06:01 $(printf %02d $((i / 60 % 24))):$(printf %02d $((i % 60))):00" "set/P$n.jpg"
  if [ $((i % 2)) = 0 ]; then cp -p "set/P$n.jpg" "set/sub/P$n.jpg"; else cp -p "set/P$n.jpg" "set/P$n copy.jpg"; fi
  convert "set/P$n.jpg" -quality 60 "set/P$n q60.jpg"
  convert "set/P$n.jpg" -resize 50% -quality 85 "set/P$n half.jpg"
  convert "set/P$n.jpg" -modulate 105 -quality 85 "set/P$n bright.jpg"
  convert -seed $((i + 100000)) -size 1600x1200 plasma:fractal -blur 0x2 -quality 95 "set/U$n.jpg"
  exiftool -q -overwrite_original "-DateTimeOriginal=2026:07:01 $(printf %02d $((i / 60 % 24))):$(printf %02d $((i % 60))):30" "set/U$n.jpg"
done
"$qc" add "$PWD/set" >/dev/null 2>>qvcatalog.log
echo "photos: $(find set -name '*.jpg' | wc -l) ($originals originals, 4 copies each, $originals unrelated)"
# score JSON: recall per kind and precision over the pairs within the groups found.
score() {
  /usr/bin/python3 - "$1" <<'PY'
import itertools, json, os, re, sys
out = json.load(open(sys.argv[1]))
def origin(path):
    m = re.match(r"P(\d+)", os.path.basename(path))
    return m.group(1) if m else None
def kind(path):
    base = os.path.basename(path)
    if "/sub/" in path or base.endswith(" copy.jpg"): return "exact"
    for k in ("q60", "half", "bright"):
        if base.endswith(" %s.jpg" % k): return k
    return "original" if re.match(r"P\d+\.jpg$", base) else "unrelated"
found = {"exact": 0, "q60": 0, "half": 0, "bright": 0}
pairs = right = 0
for group in out["groups"]:
    paths = [p["path"] for p in group["photos"]]
    for a, b in itertools.combinations(paths, 2):
        pairs += 1
        right += origin(a) is not None and origin(a) == origin(b)
    originals = {origin(p) for p in paths if kind(p) == "original"}
    for p in paths:
        k = kind(p)
        if k in found and origin(p) in originals: found[k] += 1
n = int(os.environ["ORIGINALS"])
print(" ".join("%s %.3f" % (k, v / n) for k, v in found.items()), "precision %.4f" % (right / pairs if pairs else 1.0),
      "groups %d" % len(out["groups"]), "ms %d" % out["ms"])
PY
}
export ORIGINALS=$originals
rows=()
for method in "2 --match-level 2 --time-gap 60" "1 --match-level 3"; do
  set -- $method
  for run in cold warm; do
    [ "$run" = cold ] && rm -rf "$ZELK_HOME"/*Cache* 2>/dev/null || true
    start=$(date +%s%N)
    "$qf" run --method $method --folder "$PWD/set" >"run$1$run.json" 2>>qvfindsimilar.log
    wall=$((($(date +%s%N) - start) / 1000000))
    rows+=("| method $1, $run | $wall | $(score "run$1$run.json") |")
  done
done
echo
echo "| search | wall (ms) | recall per kind, precision, groups, the search's own ms |"
echo "|---|---:|---|"
printf '%s\n' "${rows[@]}"
if command -v findimagedupes >/dev/null; then
  start=$(date +%s%N)
  findimagedupes -R -t 90% set >fid.txt 2>/dev/null || true
  echo "findimagedupes -R -t 90%: $((($(date +%s%N) - start) / 1000000)) ms, $(wc -l <fid.txt) groups"
else
  echo "findimagedupes is not installed: no comparison with it"
fi
if command -v rmlint >/dev/null; then
  start=$(date +%s%N)
  rmlint --types=duplicates -o json:rmlint.json set >/dev/null 2>&1 || true
  echo "rmlint --types=duplicates: $((($(date +%s%N) - start) / 1000000)) ms"
else
  echo "rmlint is not installed: no comparison with it"
fi
