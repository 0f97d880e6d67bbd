# Window look-ups on an X server for shell scripts (sourced; POSIX sh; needs xdotool).
# xdotool stops with an X error (BadWindow) when a window it is walking past closes under it,
# as the splash does when the main window comes; such a look-up is simply made again.
#   windows ARGS...            every window `xdotool search --all ARGS` finds, one id a line: a
#                              window meeting every condition given (a program's and named so),
#                              not any of them as xdotool's search takes them by itself
#   wait_window SECONDS ARGS... the first window found, looking again until SECONDS pass;
#                               status 1 when none came, at once (and said) when the process
#                               of a --pid among ARGS has ended
#   uptime_ms                  sets UPTIME_MS to the milliseconds of the monotonic clock
#   xdotool ARGS...            xdotool itself, but "mousemove --sync X Y ..." to where the pointer
#                              already is goes without --sync (see below)

# Read by the shell itself: the waits look at the clock every few milliseconds, and an awk per
# look spent more processor time than the program they wait for.
uptime_ms() {
  read -r um_up um_idle </proc/uptime
  um_frac=${um_up#*.}
  um_frac=${um_frac#0}
  UPTIME_MS=$((${um_up%.*} * 1000 + um_frac * 10))
}

# xdotool's "mousemove --sync" waits until the pointer has left the place it was at, which never
# happens when it already is where it is sent, and then gives up after 15 s; a second click on
# the same control stalled a test that long. Such a move needs no wait.
xdotool() {
  if [ "$#" -ge 4 ] && [ "$1" = mousemove ] && [ "$2" = --sync ]; then
    case "$3 $4" in
      *[!0-9\ ]*) ;;
      *)
        if [ "$(command xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$3 y:$4" ]; then
          shift 2
          command xdotool mousemove "$@"
          return
        fi
        ;;
    esac
  fi
  command xdotool "$@"
}

windows() {
  xw_tries=0
  while :; do
    # Its errors come with the ids (a temporary file for them cost two more processes a look);
    # the ids are the lines of digits alone.
    xw_all=$(xdotool search --all "$@" 2>&1)
    case $xw_all in
      *"X Error"*) ;;
      *)
        printf '%s\n' "$xw_all" | grep -E '^[0-9]+$'
        return 0
        ;;
    esac
    xw_tries=$((xw_tries + 1))
    if [ "$xw_tries" -ge 50 ]; then
      echo "xdotool search $* kept failing:" >&2
      printf '%s\n' "$xw_all" >&2
      return 2
    fi
    sleep 0.02
  done
}

# process_ended PID: the process is gone, or has ended and waits for its parent to collect it
# (a look-up in a command substitution runs in a subshell, while the shell that started the
# process, which would collect it, waits for that subshell).
process_ended() {
  [ -r "/proc/$1/stat" ] && read -r xw_stat <"/proc/$1/stat" 2>/dev/null || return 0
  case $xw_stat in *") Z "*) return 0 ;; esac
  return 1
}

wait_window() {
  uptime_ms
  xw_deadline=$((UPTIME_MS + $1 * 1000))
  shift
  # The process a "--pid N" asks for: once it has ended none of its windows can come, and the
  # wait says so at once rather than when its time is out.
  xw_pid=
  xw_prev=
  for xw_arg in "$@"; do
    [ "$xw_prev" != --pid ] || xw_pid=$xw_arg
    xw_prev=$xw_arg
  done
  while :; do
    xw_first=$(windows "$@")
    xw_first=${xw_first%%[!0-9]*}
    if [ -n "$xw_first" ]; then
      echo "$xw_first"
      return 0
    fi
    if [ -n "$xw_pid" ] && process_ended "$xw_pid"; then
      echo "wait_window: the process $xw_pid has ended" >&2
      return 1
    fi
    uptime_ms
    [ "$UPTIME_MS" -lt "$xw_deadline" ] || return 1
    sleep 0.05
  done
}
