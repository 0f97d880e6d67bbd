#!/usr/bin/env bash
# Reading the metadata of 1,000 JPEGs in one process, on one core: `qvtool meta --json` over all
# of them against `exiv2 -pa` and `exiftool -j -fast` over the same files. The files are copies
# of ten camera JPEGs of the shared test data to which exiftool gave the same XMP and IPTC
# fields, so each holds EXIF, XMP and IPTC. Then the inner loops (bench_metadata), when built.
# Usage: bench/metadata/run.sh BUILD-FOLDER [CORE] [RUNS]   (a release or bench tree; CORE defaults to 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD-FOLDER [CORE] [RUNS]}" && pwd)
core=${2:-3}
runs=${3:-5}
qv="$build/tools/qvtool/qvtool"
for tool in hyperfine exiv2 exiftool taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, exiv2, libimage-exiftool-perl)"; exit 1; }
done
images=$top/../shared/testdata/exiftool-images
[ -d "$images" ] || { echo "the shared test data is missing: $images"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME" "$work/set"
cd "$work"
n=0
for name in Canon Nikon GPS IPTC XMP MWG PhotoMechanic Kodak Sigma Pentax; do
  cp "$images/$name.jpg" "src-$name.jpg"
  exiftool -q -overwrite_original -XMP-dc:Title="Benchmark title" -XMP-dc:Subject="alpha" -XMP-dc:Subject="beta" \
    -IPTC:Keywords="alpha" -IPTC:Keywords="beta" -IPTC:City="Lyon" -IPTC:Caption-Abstract="A caption" "src-$name.jpg"
done
for i in $(seq 0 99); do
  for f in src-*.jpg; do
    cp "$f" "set/$(printf '%03d' "$i")-${f#src-}"
    n=$((n + 1))
  done
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "pinned to core $core; $n files, $(du -sk set | cut -f1) KiB"
pin="taskset -c $core"
# exiv2 and exiftool answer 0 (or 1 for a warning) for every file; the runs compare time only.
hyperfine --warmup 1 --runs "$runs" -i --export-markdown read.md \
  -n "qvtool meta --json (1000 files)" "$pin sh -c '$qv meta --json set/*.jpg >/dev/null'" \
  -n "exiv2 -pa (1000 files)" "$pin sh -c 'exiv2 -pa set/*.jpg >/dev/null 2>&1'" \
  -n "exiftool -j -fast (1000 files)" "$pin sh -c 'exiftool -j -fast set/*.jpg >/dev/null'"
cat read.md
bench="$build/document/bench_metadata"
if [ -x "$bench" ]; then
  $pin "$bench" --benchmark_min_time=0.3
fi
