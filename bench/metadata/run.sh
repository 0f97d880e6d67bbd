#!/usr/bin/env bash
# Metadata as whole processes on one core, against exiv2 and exiftool over the same files:
# - reading 1,000 JPEGs in one process: `qvtool meta --json` against `exiv2 -pa` and
#   `exiftool -j -fast`. The files are copies of ten camera JPEGs of the shared test data to
#   which exiftool gave the same XMP and IPTC fields, so each holds EXIF, XMP and IPTC;
# - rewriting Title and Keywords (XMP dc:title and dc:subject, IPTC 2:05 and 2:25) in 100 of
#   them, in place: `qvtool meta-write` and `exiv2 -M` (one process for all, and one per file)
#   against `exiftool -overwrite_original` (one process for all). Each run starts from a fresh
#   copy of the same 100 files (hyperfine --prepare, not timed).
# Then the inner loops (bench_metadata), when built.
# Usage: bench/metadata/run.sh BUILD-FOLDER [CORE] [RUNS]   (a release or bench tree; CORE defaults to 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/lib.sh
. "$top/bench/lib.sh"
bench_build "run.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-5}
bench_require "hyperfine, exiv2, libimage-exiftool-perl" hyperfine exiv2 exiftool taskset
bench_testdata
images=$testdata/exiftool-images
[ -d "$images" ] || { echo "the shared test data is missing: $images"; exit 1; }
bench_work
mkdir -p set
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
bench_machine
echo "pinned to core $core; $n files, $(du -sk set | cut -f1) KiB"
pin="taskset -c $core"
# exiv2 and exiftool answer 0 (or 1 for a warning) for every file; the runs compare time only.
hyperfine --warmup 1 --runs "$runs" -i --export-json read.json \
  -n "qvtool meta --json (1000 files)" "$pin sh -c '$qv meta --json set/*.jpg >/dev/null'" \
  -n "exiv2 -pa (1000 files)" "$pin sh -c 'exiv2 -pa set/*.jpg >/dev/null 2>&1'" \
  -n "exiftool -j -fast (1000 files)" "$pin sh -c 'exiftool -j -fast set/*.jpg >/dev/null'"
bench_cpu read.json

# Rewriting: the first 100 files of the set, copied afresh before every run. Each way of
# writing is a small script, so the commands hyperfine runs stay readable.
mkdir -p rewrite
find set -name '*.jpg' | sort | head -n 100 | xargs cp -t rewrite
cat >values.sh <<'SH'
title="Rewritten title"
utf8=$(printf '\033%%G')  # the IPTC character set mark of UTF-8, as the others write it
exiv2_args() {
  exiv2 -M"set Iptc.Envelope.CharacterSet $utf8" \
    -M"set Xmp.dc.title lang=x-default $title" -M"set Iptc.Application2.ObjectName $title" \
    -M"del Xmp.dc.subject" -M"set Xmp.dc.subject XmpBag gamma" -M"set Xmp.dc.subject XmpBag delta" \
    -M"set Xmp.dc.subject XmpBag Zürich" -M"del Iptc.Application2.Keywords" \
    -M"add Iptc.Application2.Keywords gamma" -M"add Iptc.Application2.Keywords delta" \
    -M"add Iptc.Application2.Keywords Zürich" "$@"
}
SH
cat >write-qvtool.sh <<SH
. ./values.sh
"$qv" meta-write w/*.jpg "Title=\$title" Keywords=gamma,delta,Zürich
SH
cat >write-qvtool-each.sh <<SH
. ./values.sh
for f in w/*.jpg; do "$qv" meta-write "\$f" "Title=\$title" Keywords=gamma,delta,Zürich || exit 1; done
SH
cat >write-exiv2.sh <<'SH'
. ./values.sh
exiv2_args w/*.jpg
SH
cat >write-exiv2-each.sh <<'SH'
. ./values.sh
for f in w/*.jpg; do exiv2_args "$f" || exit 1; done
SH
cat >write-exiftool.sh <<'SH'
. ./values.sh
exiftool -q -overwrite_original -IPTC:CodedCharacterSet=UTF8 -XMP-dc:Title="$title" -IPTC:ObjectName="$title" \
  -XMP-dc:Subject=gamma -XMP-dc:Subject=delta -XMP-dc:Subject=Zürich \
  -IPTC:Keywords=gamma -IPTC:Keywords=delta -IPTC:Keywords=Zürich w/*.jpg
SH
fresh="rm -rf w && cp -r rewrite w"
# Every way must write the same values: checked on every file before timing.
# shellcheck source=/dev/null  # written just above
. ./values.sh
for way in qvtool qvtool-each exiv2 exiv2-each exiftool; do
  eval "$fresh"
  sh "write-$way.sh"
  got=$(exiftool -q -T -sep , -XMP-dc:Title -XMP-dc:Subject -IPTC:ObjectName -IPTC:Keywords w/*.jpg | sort -u)
  # shellcheck disable=SC2154  # set by values.sh
  want=$(printf '%s\t%s\t%s\t%s' "$title" gamma,delta,Zürich "$title" gamma,delta,Zürich)
  [ "$got" = "$want" ] || { echo "$way wrote: $got"; echo "not: $want"; exit 1; }
done
hyperfine --warmup 1 --runs "$runs" --prepare "$fresh" --export-json rewrite.json \
  -n "qvtool meta-write (1 process)" "$pin sh write-qvtool.sh" \
  -n "qvtool meta-write (100 processes)" "$pin sh write-qvtool-each.sh" \
  -n "exiv2 -M (1 process)" "$pin sh write-exiv2.sh" \
  -n "exiv2 -M (100 processes)" "$pin sh write-exiv2-each.sh" \
  -n "exiftool -overwrite_original (1 process)" "$pin sh write-exiftool.sh"
bench_cpu rewrite.json
bench="$build/document/bench_metadata"
if [ -x "$bench" ]; then
  $pin "$bench" --benchmark_min_time=0.3
fi
