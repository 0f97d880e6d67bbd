# Window look-ups on an X server for shell scripts (sourced; POSIX sh; needs xdotool).
# xdotool stops with an X error (BadWindow) when a window it is walking past closes under it,
# as the splash does when the main window comes; such a look-up is simply made again.
#   windows ARGS...            every window `xdotool search ARGS` finds, one id a line
#   wait_window SECONDS ARGS... the first window found, looking again until SECONDS pass;
#                               status 1 when none came

windows() {
  xw_tries=0
  xw_err=$(mktemp "${TMPDIR:-/tmp}/xwindows.XXXXXX") || return 2
  while :; do
    xw_out=$(xdotool search "$@" 2>"$xw_err")
    if ! grep -q "X Error" "$xw_err"; then
      rm -f "$xw_err"
      [ -z "$xw_out" ] || echo "$xw_out"
      return 0
    fi
    xw_tries=$((xw_tries + 1))
    if [ "$xw_tries" -ge 50 ]; then
      echo "xdotool search $* kept failing:" >&2
      cat "$xw_err" >&2
      rm -f "$xw_err"
      return 2
    fi
    sleep 0.02
  done
}

wait_window() {
  xw_deadline=$(($(awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime) + $1 * 1000))
  shift
  while :; do
    xw_first=$(windows "$@" | head -n 1)
    if [ -n "$xw_first" ]; then
      echo "$xw_first"
      return 0
    fi
    [ "$(awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime)" -lt "$xw_deadline" ] || return 1
    sleep 0.05
  done
}
