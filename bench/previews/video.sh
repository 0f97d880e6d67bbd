#!/usr/bin/env bash
# The first frame of a 4K H.264 clip (written by videogen.py: 2 s of ffmpeg's test picture) as a
# whole process: `qvtool previews --json --kinds 0x004 --size 512x512` (the video extractor:
# container, decoder, the frame converted to RGB24 and turned) against
# `ffmpeg -frames:v 1 -f rawvideo -pix_fmt rgb24 -y /dev/null`, and `qvtool help md5` beside them
# for qvtool's own start-up.
# Usage: bench/previews/video.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]   (a release tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "video.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]" "${1:-}"
size=${2:-3840x2160}
runs=${3:-20}
bench_require "hyperfine, ffmpeg" hyperfine ffmpeg
bench_work
/usr/bin/python3 "$here/../../tests/fixtures/videogen.py" "$work" --bench "$size"
"$qv" previews bench.mp4 --json --kinds 0x004 --size 512x512 | grep -q '"intermediate"'
bench_machine
echo "clip: $size H.264, $(du -h bench.mp4 | cut -f1)"
hyperfine --warmup 2 --runs "$runs" --export-json video.json --export-markdown video.md \
  -n "qvtool previews --kinds 0x004 (first frame)" "$qv previews bench.mp4 --json --kinds 0x004 --size 512x512" \
  -n "ffmpeg -frames:v 1 -pix_fmt rgb24" "ffmpeg -v error -i bench.mp4 -frames:v 1 -f rawvideo -pix_fmt rgb24 -y /dev/null" \
  -n "qvtool help md5 (start-up alone)" "$qv help md5"
cat video.md
bench_cpu video.json
