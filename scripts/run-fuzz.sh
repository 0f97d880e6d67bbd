#!/usr/bin/env bash
# Builds the libFuzzer targets (clang tree) and runs each over its seeds for a bounded
# time: FUZZ_SECONDS per target (default 30). With FUZZ_RUNS set, each target instead
# replays all its seeds and then runs a fixed number of inputs from a fixed random seed, so a
# run repeats (what CI uses), for at most FUZZ_MAX_SECONDS (default 45) each:
# - most targets parse a few kilobytes per input in well under a millisecond: FUZZ_RUNS inputs;
# - where every input decodes a picture (the raw preview extractors decode each embedded JPEG,
#   about 0.1 s an input under the sanitizers, and the other image readers), FUZZ_PICTURE_RUNS
#   inputs (default 60): their seeds already walk each maker's layout and each codec's forms, and
#   a few dozen mutations of them take the time ten thousand take elsewhere.
# Each target prints its inputs and the processor seconds it took.
# Targets run side by side, FUZZ_JOBS at a time (default: the processors this process may use);
# each one's lines are printed together when it ends.
# A crash fails the script and leaves the reproducer in build/fuzz-artifacts.
# An optional argument runs only the targets whose name contains it:
#   FUZZ_RUNS=20000 scripts/run-fuzz.sh settings_lists
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
. "$top/scripts/children-cpu.sh"
filter=${1:-}
secs=${FUZZ_SECONDS:-30}
runs=${FUZZ_RUNS:-}
picture_runs=${FUZZ_PICTURE_RUNS:-60}
max_secs=${FUZZ_MAX_SECONDS:-45}

# The targets whose every input decodes a picture.
picture_target() {
  case "$1" in
    *previews* | libraw | psd | jpeg | jp2 | png | heic | tiffcodec | videoframe | marker | exifblock | \
      imageresources | docinfo | dngread | xmpdoc | zip) return 0 ;;
  esac
  return 1
}

budget_for() {  # name seed-folder: sets budget and what
  local name=$1 seeds=$2 count inputs
  if [ -z "$runs" ]; then
    budget=(-max_total_time="$secs")
    what="${secs}s"
    return
  fi
  inputs=$runs
  picture_target "$name" && inputs=$picture_runs
  # libFuzzer counts the seeds' runs among -runs: they are added, so every target mutates.
  count=$(find "$seeds" -maxdepth 1 -type f | wc -l)
  budget=(-runs="$((count + inputs))" -seed=1 -max_total_time="$max_secs")
  what="$count seeds and $inputs inputs, at most ${max_secs}s"
}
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
  local budget what
  budget_for "$name" "$seeds"
  echo "== fuzz $name ($what)"
  local log="$work/$name.log"
  # A unit is a hang past 25 s: a small file the readers let expand to their budget (a property
  # list of shared arrays, say) is written and read again several times by a target, which takes
  # some 7 s under the sanitizers and coverage on an idle processor and more beside other jobs.
  if ! "$bin" "${budget[@]}" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$@" "$work/corpus-$name" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; reproducer in $artifacts"
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" || true
  # This subshell's children are the target alone: its processor time, for sizing budgets
  # (times writes to a file, as a pipe would run it in a subshell of its own with no children).
  times >"$work/$name.times"
  local cpu
  cpu=$(children_cpu "$work/$name.times")
  echo "time: ${cpu}s of processor"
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

# Every fuzz_<name> of the core, the document framework, the application, the stand-ins and the
# proxies' library; its seed maker make_<name>_seeds.sh lies in the source folder the binary was
# built from, or in its tests/fuzz folder (the proxies' library builds its targets beside itself).
for bin in "$tree"/core/tests/fuzz/fuzz_* "$tree"/document/tests/fuzz/fuzz_* "$tree"/app/tests/fuzz/fuzz_* \
  "$tree"/platform/*/tests/fuzz/fuzz_* "$tree"/conduit/*/*/fuzz_*; do
  [ -x "$bin" ] || continue
  name=${bin##*/fuzz_}
  case "$name" in *"$filter"*) ;; *) continue ;; esac
  rel=${bin#"$tree"/}
  src=${rel%/*}
  seeds="$work/seeds-$name"
  mkdir -p "$seeds"
  if [ -f "$src/make_${name}_seeds.sh" ]; then
    sh "$src/make_${name}_seeds.sh" "$seeds" >/dev/null
  elif [ -f "$src/tests/fuzz/make_${name}_seeds.sh" ]; then
    sh "$src/tests/fuzz/make_${name}_seeds.sh" "$seeds" >/dev/null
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
