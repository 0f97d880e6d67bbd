#!/usr/bin/env bash
# HEIC decode as whole processes: a 12 MP (4000 x 3000) file made by heif-enc from a smooth
# picture, decoded by `qvtool decode` (the HEIC reader into a document, written as PPM) against
# heif-convert (the same libheif) writing PNG (RGB, deflated) and Y4M (YCbCr as decoded: no colour
# conversion and no compression, its cheapest output).
# Usage: bench/previews/heic.sh BUILD-FOLDER [RUNS]   (a release tree)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "heic.sh BUILD-FOLDER [RUNS]" "${1:-}"
runs=${2:-5}
bench_require "hyperfine, imagemagick, libheif-examples" hyperfine convert heif-enc heif-convert
bench_work
convert -size 4000x3000 gradient:red-blue \( -size 4000x3000 gradient:green-yellow -rotate 90 -resize 4000x3000! \) \
  -compose blend -define compose:args=50 -composite -depth 8 src.png
heif-enc -q 85 src.png -o photo.heic >/dev/null
bench_machine
echo "photo.heic: $(stat -c %s photo.heic) bytes"
hyperfine --warmup 1 --runs "$runs" --export-json heic.json \
  -n "qvtool decode" "$qv decode photo.heic out.ppm" \
  -n "heif-convert (PNG)" "heif-convert photo.heic out.png" \
  -n "heif-convert (Y4M)" "heif-convert photo.heic out.y4m"
bench_cpu heic.json
