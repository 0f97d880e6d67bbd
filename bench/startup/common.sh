# The start-up benchmarks' shared shell functions (sourced by startup.sh, handover.sh, split.sh):
# the clock, a median, the wait for a line in a trace and a new home.
# shellcheck shell=sh

now_ms() { date +%s%3N; }
# The median of the numbers on standard input, one a line ("-" for none).
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
wait_for() {  # TEXT FILE PID: waits until FILE holds TEXT (60 s at most); 1 when PID ends first
  deadline=$(($(now_ms) + 60000))
  while ! grep -qF -- "$1" "$2" 2>/dev/null; do
    kill -0 "$3" 2>/dev/null || return 1
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.005
  done
}
# A new home with its runtime folder; the greeting of a first start is marked as seen, since it
# waits for a click and the launch's end is what is timed.
new_home() {  # QVSETTINGS HOME
  mkdir -p "$2/runtime" && chmod 700 "$2/runtime"
  ZELK_HOME="$2" "$1" set ShowFirstRun/ShowFirstRunBrowse false --as bool >/dev/null
}
