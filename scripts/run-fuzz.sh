#!/usr/bin/env bash
# Builds the libFuzzer targets (clang tree) and runs each over its seeds for a bounded
# time: FUZZ_SECONDS per target (default 30). With FUZZ_RUNS set, each target instead
# runs that many inputs from a fixed random seed, so a run repeats exactly (what CI uses),
# but for at most FUZZ_MAX_SECONDS (default 45) each, so slow targets (the zip reader writes
# files for every input) keep all of CI's fuzzing within ten minutes.
# Targets run side by side, FUZZ_JOBS at a time (default: the processors this process may use);
# each one's lines are printed together when it ends.
# A crash fails the script and leaves the reproducer in build/fuzz-artifacts.
# An optional argument runs only the targets whose name contains it:
#   FUZZ_RUNS=20000 scripts/run-fuzz.sh settings_lists
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
filter=${1:-}
secs=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
if [ -n "$runs" ]; then
  budget=(-runs="$runs" -seed=1 -max_total_time="${FUZZ_MAX_SECONDS:-45}")
  what="$runs runs, at most ${FUZZ_MAX_SECONDS:-45}s"
else
  budget=(-max_total_time="$secs")
  what="${secs}s"
fi
# FUZZ_TREE: a tree that is already built with the fuzz targets (CI's one clang tree, preset
# "check"); without it the fuzz preset's tree is configured and built here, with
# FUZZ_CONFIGURE_ARGS as more cache settings.
tree=${FUZZ_TREE:-}
if [ -z "$tree" ]; then
  tree=build/fuzz
  # shellcheck disable=SC2086
  cmake --preset fuzz ${FUZZ_CONFIGURE_ARGS:-} >/dev/null
  cmake --build "$tree" -j "$(nproc)"
fi
# Absolute, so that the targets find the document framework's codec folder beside themselves.
tree=$(cd "$tree" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$top/build/fuzz-artifacts"
mkdir -p "$artifacts"
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME"
# Seed makers that can write files with our own tool find it here.
if [ -z "${QVTOOL:-}" ] && [ -x "$tree/tools/qvtool/qvtool" ]; then
  export QVTOOL="$tree/tools/qvtool/qvtool"
fi

run() {  # name binary seed-folder [extra args]
  local name=$1 bin=$2 seeds=$3
  shift 3
  case "$name" in *"$filter"*) ;; *) return 0 ;; esac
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

parallel=${FUZZ_JOBS:-$(nproc)}
started=()
start() {  # name binary seed-folder [extra args]: runs in the background, at most $parallel at once
  case "$1" in *"$filter"*) ;; *) return 0 ;; esac
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n 2>/dev/null || true; done
  (if run "$@" >"$work/out-$1" 2>&1; then echo 0; else echo 1; fi >"$work/rc-$1.tmp" &&
    mv "$work/rc-$1.tmp" "$work/rc-$1") &
  started+=("$1")
}

# Every fuzz_<name> of the core, the document framework, the application and the stand-ins;
# its seed maker make_<name>_seeds.sh lies in the source folder the binary was built from.
for bin in "$tree"/core/tests/fuzz/fuzz_* "$tree"/document/tests/fuzz/fuzz_* "$tree"/app/tests/fuzz/fuzz_* "$tree"/platform/*/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=${bin##*/fuzz_}
  case "$name" in *"$filter"*) ;; *) continue ;; esac
  rel=${bin#"$tree"/}
  src=${rel%/*}
  seeds="$work/seeds-$name"
  mkdir -p "$seeds"
  if [ -f "$src/make_${name}_seeds.sh" ]; then
    sh "$src/make_${name}_seeds.sh" "$seeds" >/dev/null
  fi
  start "$name" "$bin" "$seeds"
done

for bin in "$tree"/platform/*/cf_*_fuzzer; do
  [ -x "$bin" ] || continue
  name=${bin##*/cf_}
  base=${name%_fuzzer}
  dict=platform/cf/tests/fuzz/$base.dict
  extra=()
  [ -f "$dict" ] && extra=(-dict="$dict")
  start "cf-$name" "$bin" "platform/cf/tests/fuzz/${base}_seeds" "${extra[@]}"
done

status=0
for name in "${started[@]}"; do
  while [ ! -f "$work/rc-$name" ]; do wait -n 2>/dev/null || sleep 0.2; done
  cat "$work/out-$name"
  [ "$(cat "$work/rc-$name")" = 0 ] || status=1
done
[ "$status" = 0 ] || exit 1
echo "== fuzzing done"
