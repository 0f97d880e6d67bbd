#!/usr/bin/env bash
# Whole processes side by side on one core: `qvtool resize` (Lanczos-3, half size) against
# `vips resize`, and `qvtool convert-colour` (sRGB to Adobe RGB (1998), one thread) against
# `tificc`, on the same 4000 x 3000 8-bit RGB pixels (random samples), reading and writing files.
# Usage: bench/cli/run.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "run.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-20}
bench_require "hyperfine, libvips-tools, liblcms2-utils" hyperfine vips tificc taskset
bench_work
export VIPS_CONCURRENCY=1
/usr/bin/python3 - <<'PY'
import numpy as np
pixels = np.random.default_rng(1).integers(0, 256, (3000, 4000, 3), dtype=np.uint8)
open("in.ppm", "wb").write(b"P6\n4000 3000\n255\n" + pixels.tobytes())
PY
vips copy in.ppm in.tif  # uncompressed, the same samples
"$qv" colour 0 0 0 --from srgb --to srgb >/dev/null  # writes the standard profile files
adobe=$(find "$ZELK_HOME" -name AdobeRGB1998.icc | head -n 1)
cp "$adobe" adobe.icc

bench_machine
echo "pinned to core $core"
hyperfine --warmup 3 --runs "$runs" -N --export-markdown resize.md \
  -n "qvtool resize" "taskset -c $core $qv resize in.ppm q-half.ppm 2000 1500 --filter lanczos3 --threads 1" \
  -n "vips resize" "taskset -c $core vips resize in.ppm v-half.ppm 0.5 --kernel lanczos3 --gap 0"
hyperfine --warmup 3 --runs "$runs" -N --export-markdown colour.md \
  -n "qvtool convert-colour" "taskset -c $core $qv convert-colour in.ppm q-adobe.ppm --from srgb --to 1998 --threads 1" \
  -n "tificc" "taskset -c $core tificc -t1 -b -n -w8 -i*sRGB -oadobe.icc in.tif t-adobe.tif"
# The same work: the conversions agree sample for sample, the resizes within rounding.
vips copy t-adobe.tif t-adobe.ppm
cmp -s <(tail -c 36000000 q-adobe.ppm) <(tail -c 36000000 t-adobe.ppm) && echo "convert-colour and tificc: same samples"
/usr/bin/python3 - <<'PY'
import numpy as np
def load(name):
    data = open(name, "rb").read()
    return np.frombuffer(data[-2000 * 1500 * 3:], np.uint8).astype(int)
print("resize: largest difference to vips", int(abs(load("q-half.ppm") - load("v-half.ppm")).max()))
PY
cat resize.md colour.md
# Processor time of each process as well: on a machine shared with other work it moves less
# than the wall-clock time.
if command -v perf >/dev/null; then
  echo "processor time (perf stat task-clock, $runs runs):"
  cpu() {
    local name=$1
    shift
    perf stat -r "$runs" -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, -v name="$name" '/task-clock/ {printf "  %-24s %.1f ms (+- %s)\n", name, $1, $4}'
  }
  cpu "qvtool resize" taskset -c "$core" "$qv" resize in.ppm q-half.ppm 2000 1500 --filter lanczos3 --threads 1
  cpu "vips resize" taskset -c "$core" vips resize in.ppm v-half.ppm 0.5 --kernel lanczos3 --gap 0
  cpu "qvtool convert-colour" taskset -c "$core" "$qv" convert-colour in.ppm q-adobe.ppm --from srgb --to 1998 --threads 1
  cpu "tificc" taskset -c "$core" tificc -t1 -b -n -w8 '-i*sRGB' -oadobe.icc in.tif t-adobe.tif
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
