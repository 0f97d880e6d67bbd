# shellcheck shell=bash
# Sourced by the CI and fuzz scripts. children_cpu FILE prints the processor seconds (user +
# system) of a shell's finished children, from what that shell's `times` wrote to FILE. `times`
# must run in the shell itself, not in a pipe or $(...): a subshell's count starts at 0.
children_cpu() {
  tail -n 1 "$1" | tr 'ms' '  ' | awk '{ printf "%.1f", $1 * 60 + $2 + $3 * 60 + $4 }'
}
