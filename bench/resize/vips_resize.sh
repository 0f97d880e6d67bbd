#!/usr/bin/env bash
# libvips peer of bench_resize: times `vips reduce` (shrinking) and `vips resize`
# (enlarging) on the same 4000x3000 8-bit RGBA and 16-bit RGB images, one
# thread and all threads (VIPS_CONCURRENCY), and prints source MPix/s. The
# time of a plain `vips copy` of the same image (start-up, load and save) is
# subtracted. usage: vips_resize.sh [RUNS]
set -euo pipefail
command -v vips >/dev/null || { echo "vips (libvips-tools) not installed: skipped"; exit 0; }
runs=${1:-3}
dir=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 - "$dir" <<'PY'
import sys, numpy as np
d = sys.argv[1]
rng = np.random.default_rng(42)
a = rng.integers(0, 256, size=(3000, 4000, 4), dtype=np.uint8)
open(f"{d}/rgba8.pam", "wb").write(b"P7\nWIDTH 4000\nHEIGHT 3000\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + a.tobytes())
b = rng.integers(0, 65536, size=(3000, 4000, 3), dtype=np.uint16)
open(f"{d}/rgb16.ppm", "wb").write(b"P6\n4000 3000\n65535\n" + b.astype(">u2").tobytes())
PY
vips copy "$dir/rgba8.pam" "$dir/rgba8.v" 2>/dev/null || vips rawload "$dir/rgba8.pam" "$dir/rgba8.v" 4000 3000 4 --offset 67
vips copy "$dir/rgb16.ppm" "$dir/rgb16.v"
best() {  # best wall time in ms of RUNS runs of the command
  local t best=999999
  for _ in $(seq "$runs"); do
    /usr/bin/time -f %e -o "$dir/time" "$@" >/dev/null 2>&1
    t=$(tail -1 "$dir/time")
    t=$(awk -v t="$t" 'BEGIN{printf "%d", t*1000}')
    (( t < best )) && best=$t
  done
  echo "$best"
}
threads_all=$(nproc)
printf "%-6s %-9s %-6s %-8s %10s\n" image filter scale threads MPix/s
for img in rgba8 rgb16; do
  for threads in 1 "$threads_all"; do
    export VIPS_CONCURRENCY=$threads
    base=$(best vips copy "$dir/$img.v" "$dir/out.v")
    for kernel in linear cubic lanczos3; do
      for scale in 0.5 0.25 0.1 2; do
        if [[ $scale == 2 ]]; then
          t=$(best vips resize "$dir/$img.v" "$dir/out.v" 2 --kernel "$kernel")
        else
          shrink=$(awk -v s="$scale" 'BEGIN{print 1/s}')
          t=$(best vips reduce "$dir/$img.v" "$dir/out.v" "$shrink" "$shrink" --kernel "$kernel")
        fi
        net=$(( t - base > 1 ? t - base : 1 ))
        printf "%-6s %-9s %-6s %-8s %10.0f\n" "$img" "$kernel" "$scale" "$threads" "$(awk -v n="$net" 'BEGIN{print 12000/n}')"
      done
    done
  done
done
