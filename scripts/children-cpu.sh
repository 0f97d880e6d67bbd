# shellcheck shell=bash
# Sourced by the CI and fuzz scripts. children_cpu FILE prints the processor seconds (user +
# system) of a shell's finished children, from what that shell's `times` wrote to FILE. `times`
# must run in the shell itself, not in a pipe or $(...): a subshell's count starts at 0.
children_cpu() {
  tail -n 1 "$1" | tr 'ms' '  ' | awk '{ printf "%.1f", $1 * 60 + $2 + $3 * 60 + $4 }'
}

# idle_seconds prints the seconds the processors this shell may run on (its affinity list, as
# `taskset` set it) have spent idle since boot, from /proc/stat (idle + iowait; Linux only).
idle_seconds() {
  local list
  list=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  awk -v list="$list" -v hz="$(getconf CLK_TCK)" '
    BEGIN { n = split(list, parts, ","); for (i = 1; i <= n; i++) { m = split(parts[i], r, "-");
              for (c = r[1]; c <= (m > 1 ? r[2] : r[1]); c++) mine["cpu" c] = 1 } }
    ($1 in mine) { idle += $5 + $6 }
    END { printf "%.1f", idle / hz }' /proc/stat
}
