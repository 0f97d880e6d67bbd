#!/usr/bin/env bash
# The time-lapse movie: COUNT generated 6000 x 4000 JPEGs (a white bar one step further across a
# gradient in each) made into a 1080p H.264 movie at 30 fps, quality High (crf 22, preset medium,
# tune film), by `qvtimelapse` (the builder the program runs: frames from the preview service, the
# encoder over the same x264), against, in the same run on the same processors:
#   (a) the encode alone: the same frames already rendered at 1920 x 1080 as PNGs, through
#       `ffmpeg -framerate 30 -i %04d.png -c:v libx264 -preset medium -tune film -crf 22 -pix_fmt yuv420p`;
#   (b) the whole road: ImageMagick's `convert -resize 1920x1080^ -extent 1920x1080` per photo, then
#       that ffmpeg line.
# Wall and processor seconds and peak resident memory of each (bench/peakmem.py); then, with
# ROUNDS set, that many alternated runs of qvtimelapse (a fresh home each) and of (a), their wall
# times side by side (one run each swings with the machine's load: the alternated rounds give the
# ratio); then the builder's peak memory for COUNT and for COUNT2 photos (its frames a window ahead
# of the encoder: the two within 20 % of each other). The photos and frames are flushed to the disk
# before anything is timed: the catalogue's commits would otherwise wait behind their write-back.
# usage: [ROUNDS=N] bench/timelapse/run.sh BUILD [COUNT] [COUNT2]   (a release tree with qvtimelapse)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "run.sh BUILD [COUNT] [COUNT2]" "${1:-}"
count=${2:-300}
count2=${3:-3000}
qt="$build/tools/qvtimelapse/qvtimelapse"
[ -x "$qt" ] || { echo "$qt is not built (build the qvtimelapse target)" >&2; exit 1; }
bench_require "imagemagick ffmpeg" convert ffmpeg
bench_work
bench_machine
jobs=$(getconf _NPROCESSORS_ONLN)

# photos N FOLDER: N photos, the bar's left edge at 200 + 18 k (wrapping), made side by side.
photos() {
  mkdir -p "$2"
  seq 0 $(($1 - 1)) | xargs -P "$jobs" -I{} sh -c \
    'x=$((200 + ({} * 18) % 5400)); convert -size 4000x6000 gradient:"rgb(40,40,30)-rgb(170,160,120)" -rotate 90 \
       -fill white -draw "rectangle $x,0 $((x + 59)),3999" -quality 90 "$0/IMG_$(printf %05d {}).jpg"' "$2"
}
photos "$count" photos
sync
params='{"resolution": 2, "codec": 1, "quality": 3, "framerate": 1, "timeDilation": 1, "detectCameraMovement": false, "reduceFlicker": false}'
peak() { /usr/bin/python3 "$here/../peakmem.py" "$@"; }

echo "qvtimelapse, $count photos:"
peak "$qt" --params "$params" photos/*.jpg
mkdir -p frames
echo "(b) convert per photo, then ffmpeg:"
cat >road.sh <<'SH'
#!/bin/sh
set -e
n=0
for f in photos/*.jpg; do
  convert "$f" -resize 1920x1080^ -gravity center -extent 1920x1080 "frames/$(printf %04d "$n").png"
  n=$((n + 1))
done
ffmpeg -v error -y -framerate 30 -i frames/%04d.png -c:v libx264 -preset medium -tune film -crf 22 -pix_fmt yuv420p road.mp4
SH
chmod +x road.sh
peak ./road.sh
sync
echo "(a) ffmpeg of the rendered frames alone:"
peak ffmpeg -v error -y -framerate 30 -i frames/%04d.png -c:v libx264 -preset medium -tune film -crf 22 -pix_fmt yuv420p encode.mp4
# wall CMD...: the command's wall seconds.
wall() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
rounds=${ROUNDS:-0}
if [ "$rounds" -gt 0 ]; then
  echo "alternated rounds (wall seconds): qvtimelapse, (a), their ratio"
  home=$ZELK_HOME
  for r in $(seq 1 "$rounds"); do
    rm -rf "$home" photos/*.mp4
    mkdir -p "$home"
    ours=$(wall "$qt" --params "$params" photos/*.jpg)
    alone=$(wall ffmpeg -v error -y -framerate 30 -i frames/%04d.png -c:v libx264 -preset medium -tune film -crf 22 \
      -pix_fmt yuv420p encode.mp4)
    echo "round $r: $ours $alone $(awk -v a="$ours" -v b="$alone" 'BEGIN { printf "%.2f", a / b }') (load $(cut -d' ' -f1 /proc/loadavg))"
  done
fi
rm -rf frames
if [ "$count2" -gt "$count" ]; then
  rm -f photos/*.mp4
  photos "$count2" photos2
  sync
  echo "qvtimelapse, $count2 photos (peak memory against $count):"
  peak "$qt" --params "$params" photos2/*.jpg
fi
