#!/usr/bin/env bash
# The edit cache: a generated 6000 x 4000 JPEG opened for editing, its exposure raised, Done, then
# exported with a 1024-pixel long-edge JPEG preset (quality 90): served from the edit's picture,
# against the same export rendered from the file (the picture let go first), alternating, ROUNDS
# times each, in one process on the processors given (bench_editcache). The trace counts the
# exports the cache served. The peer on the same processors: `vips thumbnail` of the JPEG to the
# same long edge (a process per run; it has no edit to develop).
# Usage: bench/export/editcache.sh BUILD [ROUNDS] [CPUS]   (a release tree with bench_editcache)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/editcache.sh BUILD [ROUNDS] [CPUS]}" && pwd)
rounds=${2:-7}
cpus=${3:-2-9}
tool="$build/bench/tools/bench_editcache"
[ -x "$tool" ] || { echo "bench_editcache must be built in $build (-DZELK_BUILD_BENCH=ON)" >&2; exit 1; }
bench_require "convert" convert
bench_require "vips" vips
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
bench_photograph
convert in.ppm -quality 92 photo.jpg
rm -f in.ppm
ZELK_STARTUP_TRACE=1 taskset -c "$cpus" "$tool" photo.jpg out 1024 "$rounds" >result.json 2>trace.txt || {
  tail -n 20 trace.txt >&2
  exit 1
}
peer=()
for _ in $(seq "$rounds"); do
  start=$(date +%s%N)
  taskset -c "$cpus" vips thumbnail photo.jpg peer.jpg[Q=90] 1024
  peer+=($((($(date +%s%N) - start) / 1000000)))
done
served=$(grep -c "export: edit cache photo.jpg" trace.txt || true)
/usr/bin/python3 - "$served" "$rounds" "$cpus" "${peer[@]}" <<'PY'
import json, sys
served, rounds, cpus = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
peer = sorted(int(v) for v in sys.argv[4:])
r = json.load(open("result.json"))
c, d = r["cached_median"], r["rendered_median"]
print(f"processors {cpus}: served from the edit cache {c:.0f} ms (median of {len(r['cached_ms'])}), "
      f"rendered {d:.0f} ms, the cache's export takes {c / d:.2f} of the render's; "
      f"{served} of {rounds} cached runs traced as served; failed {r['failed']}")
print(f"vips thumbnail to the same edge {peer[len(peer) // 2]} ms (median)")
print("cached", " ".join(f"{v:.0f}" for v in r["cached_ms"]))
print("rendered", " ".join(f"{v:.0f}" for v in r["rendered_ms"]))
PY
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
