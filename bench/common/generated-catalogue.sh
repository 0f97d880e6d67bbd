# Sourced by the catalogue benchmarks: gen_catalogue BUILD BENCH PHOTOS checks that BUILD holds
# qvcatalog and bench/BENCH, makes a private home in a temporary folder (removed at exit), prints
# the machine's load and generates a catalogue of PHOTOS photos (seed 7). It sets qc, bench, work,
# es (the datastore) and ZELK_HOME.
gen_catalogue() {
  local build=$1 name=$2 photos=$3
  qc=$build/tools/qvcatalog/qvcatalog
  bench=$build/bench/$name
  [ -x "$qc" ] && [ -x "$bench" ] || { echo "build qvcatalog and $(basename "$name") in $build" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export ZELK_HOME="$work/home"
  mkdir -p "$ZELK_HOME"
  es="$work/ExploreService"
  echo "machine: $(getconf _NPROCESSORS_ONLN) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
  "$qc" --datastore "$es" gen --photos "$photos" --seed 7 --root "$work/photos" >/dev/null
}
