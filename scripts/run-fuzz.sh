#!/usr/bin/env bash
# Builds the libFuzzer targets (clang tree) and runs each over its seeds for a bounded
# time: FUZZ_SECONDS per target (default 30). With FUZZ_RUNS set, each target instead
# runs that many inputs from a fixed random seed, so a run repeats exactly (what CI uses).
# A crash fails the script and leaves the reproducer in build/fuzz-artifacts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
secs=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
if [ -n "$runs" ]; then
  budget=(-runs="$runs" -seed=1)
  what="$runs runs"
else
  budget=(-max_total_time="$secs")
  what="${secs}s"
fi
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$top/build/fuzz-artifacts"
mkdir -p "$artifacts"
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME"

run() {  # name binary seed-folder [extra args]
  local name=$1 bin=$2 seeds=$3
  shift 3
  mkdir -p "$work/corpus-$name"
  echo "== fuzz $name ($what)"
  local log="$work/$name.log"
  if ! "$bin" "${budget[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$@" "$work/corpus-$name" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; reproducer in $artifacts"
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" || true
}

for bin in build/fuzz/core/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=${bin##*/fuzz_}
  seeds="$work/seeds-$name"
  mkdir -p "$seeds"
  if [ -f "core/tests/fuzz/make_${name}_seeds.sh" ]; then
    sh "core/tests/fuzz/make_${name}_seeds.sh" "$seeds" >/dev/null
  fi
  run "$name" "$bin" "$seeds"
done

for bin in build/fuzz/platform/*/cf_*; do
  [ -x "$bin" ] || continue
  name=${bin##*/cf_}
  base=${name%_fuzzer}
  dict=platform/cf/tests/fuzz/$base.dict
  extra=()
  [ -f "$dict" ] && extra=(-dict="$dict")
  run "cf-$name" "$bin" "platform/cf/tests/fuzz/${base}_seeds" "${extra[@]}"
done
echo "== fuzzing done"
