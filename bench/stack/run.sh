#!/usr/bin/env bash
# The develop renderer as users run it, against peer chains over the same file: a synthetic 24 MP
# raw (dnggen.py cfa --size 6000x4000 --fill chart), made once in the work folder and deleted
# after. Every row uses the same settings (model units): exposure +0.7 EV, relative temperature
# +3 from as shot, contrast +0.2, shadows +0.3, saturation +0.15, sharpening 0.4, luminance noise
# reduction 0.3, crop 5000 x 3333 at 1.5 degrees. Each row runs on 8 processors (0-7) and on two
# (0,1):
#   full   qvstack render (16-bit TIFF) against dcraw_emu -w -6 -W -o 4 -g 2.2 0 -T (the same
#          LibRaw decode and demosaic) + vips linear, similarity --angle 1.5, extract_area,
#          sharpen and a 16-bit TIFF write;
#   2048   qvstack render --size 2048x2048 against dcraw_emu -h (half-size decode) + vips resize
#          + vips sharpen;
#   drag   qvstack bench --view 1920x1080 --drag of exposure, temperature and shadows at fit and
#          at 100 % (p50, p99 from the setter to the new image), beside our own cold render of the
#          view and vips resize + vips icc_transform of the stage-1 image to the view's size;
#   memory the peak resident size of an open 24 MP raw (a drag at 100 %, full decode) over the
#          bare tool's.
# Usage: bench/stack/run.sh BUILD [RUNS]   (a release tree with qvstack; RUNS defaults to 3)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/stack/run.sh BUILD [RUNS]" "${1:-}"
runs=${2:-3}
qs="$build/tools/qvstack/qvstack"
[ -x "$qs" ] || { echo "qvstack is not built in $build" >&2; exit 1; }
bench_require "hyperfine, libraw-bin, libvips-tools" hyperfine dcraw_emu vips taskset
bench_work
bench_machine
/usr/bin/python3 "$bench_root/tests/fixtures/dnggen.py" cfa big.dng --size 6000x4000 --fill chart --neutral 0.5,1,0.8
echo "big.dng: $(stat -c %s big.dng) bytes, 6000 x 4000"

settings="--set ToneEnhancerExposure=0.7 --set ColorEnhancerTemp=3 --set ToneEnhancerContrast=0.2 \
--set ToneEnhancerShadows=0.3 --set ColorEnhancerSaturation=0.15 --set RAWDecodeSharpnessKey=0.4 \
--set RAWDecodeDenoiseLuminanceKey=0.3 --crop 500,333,5000,3333,1.5"
# The peers: LibRaw's tool, then libvips, each step a process of its own reading the last's file
# (vips's own format between the steps, as a chain of tools runs).
full_chain="dcraw_emu -w -6 -W -o 4 -g 2.2 0 -T -Z d.tif big.dng && vips linear d.tif l.v 1.25 0 && \
vips similarity l.v r.v --angle 1.5 && \
vips extract_area r.v c.v \$(( (\$(vipsheader -f width r.v) - 5000) / 2 )) \$(( (\$(vipsheader -f height r.v) - 3333) / 2 )) 5000 3333 && \
vips sharpen c.v s.v && vips cast s.v out-peer.tif ushort"
preview_chain="dcraw_emu -h -w -6 -W -o 4 -g 2.2 0 -T -Z h.tif big.dng && vips resize h.tif p.v 0.6827 && \
vips sharpen p.v ps.v && vips cast ps.v out-peer-preview.tif ushort"

for cpus in 0-7 0,1; do
  pin="taskset -c $cpus"
  echo
  echo "### processors $cpus"
  hyperfine --warmup 1 --runs "$runs" --export-json "full-$cpus.json" --export-markdown "full-$cpus.md" \
    -n "qvstack render, full size, 16-bit TIFF" "$pin $qs render big.dng $settings --profile pp22 --depth 16 --out out.tif" \
    -n "dcraw_emu + vips linear, similarity, extract_area, sharpen, 16-bit TIFF" "$pin bash -c '$full_chain'"
  hyperfine --warmup 1 --runs "$runs" --export-json "preview-$cpus.json" --export-markdown "preview-$cpus.md" \
    -n "qvstack render --size 2048x2048" "$pin $qs render big.dng $settings --size 2048x2048 --profile pp22 --out preview.tif" \
    -n "dcraw_emu -h + vips resize, sharpen" "$pin bash -c '$preview_chain'"
  bench_cpu "full-$cpus.json" "preview-$cpus.json"
  # The stage split of our full-size render and of the preview.
  $pin "$qs" render big.dng $settings --profile pp22 --depth 16 --json --out out.tif
  $pin "$qs" render big.dng $settings --size 2048x2048 --profile pp22 --json --out preview.tif
  echo
  echo "| drag ($cpus) | zoom | p50 ms | p99 ms | max ms | cold view ms |"
  echo "|---|---|---:|---:|---:|---:|"
  for zoom in fit 1; do
    for drag in ToneEnhancerExposure:0:2:60 ColorEnhancerTemp:0:4:60 ToneEnhancerShadows:0:0.6:60; do
      $pin "$qs" bench big.dng --view 1920x1080 --drag "$drag" --zoom "$zoom" --json > drag.json
      /usr/bin/python3 -c "import json,sys; r=json.load(open('drag.json')); print('| %s | %s | %.1f | %.1f | %.1f | %.0f |' % (sys.argv[1], sys.argv[2], r['p50_ms'], r['p99_ms'], r['max_ms'], r['cold_ms']))" "$drag" "$zoom"
    done
  done
  cat drag.json
  # The view's reference: the stage-1 image (linear ProPhoto from LibRaw) resized to the view
  # and turned into sRGB by libvips.
  [ -f stage1.tif ] || dcraw_emu -w -4 -o 4 -T -Z stage1.tif big.dng
  hyperfine --warmup 1 --runs "$runs" --export-markdown "view-ref-$cpus.md" \
    -n "vips resize + icc_transform of the stage-1 image to 1620x1080" \
    "$pin bash -c 'vips resize stage1.tif v.v 0.27 && vips icc_transform v.v view.tif srgb'"
  cat "view-ref-$cpus.md"
done

echo
echo "### memory"
/usr/bin/time -f %M -o bare.rss "$qs" > /dev/null 2>&1 || true
/usr/bin/time -f %M -o open.rss "$qs" bench big.dng --view 1920x1080 --drag ToneEnhancerExposure:0:1:4 --zoom 1 --json > /dev/null
bare=$(tail -1 bare.rss) open=$(tail -1 open.rss)
echo "peak resident: bare tool $((bare / 1024)) MB, open 24 MP raw $((open / 1024)) MB, difference $(((open - bare) / 1024)) MB"
