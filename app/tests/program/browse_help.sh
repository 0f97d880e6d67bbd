#!/bin/sh
# Under an X server with a window manager: every enabled item of the browse Help menu, with the
# debug group on ("ShowDebug" 1) and one photo selected (the learning hub, online help and
# tutorials have no address here, so the keyboard passes over them). Each item is taken from the
# keyboard after a click on the Help title ("browse: menu title Help X Y W H"); those that open a
# window (the greeting, About, the debug configuration, the database dumps' save dialogs, the
# cache dump's folder chooser, the repairs' confirmations, the metadata box, its save dialog, the
# file chooser of Extract Metadata, the button test, the boxes of the tools this version lacks)
# are seen, kept as a screen and closed with Escape; the program keeps running throughout
# and the catalogue keeps its folder. Run it under strace -f -e trace=connect to see that no item
# reaches the network. Screens in <build>/screenshots/browse_help/.
. "$(dirname "$0")/lib.sh"
menus_fresh browse_help 3
"$QS" set ShowDebug 1 --as int >/dev/null || fail "qvsettings ShowDebug"

menus_start
grid_cell p2.jpg
n=$(count_lines "browse: selection ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p2"
wait_more "$n" "browse: selection "

visible() { windows --onlyvisible --pid "$P" | wc -l; }
# wait_visible COUNT: until the program shows more (or, with -le, at most) COUNT windows.
# WV_SOFT=1: answers 1 after 10 s instead of failing after 30.
wait_visible() {
  wv_limit=30000
  [ -n "${WV_SOFT:-}" ] && wv_limit=10000
  wv_deadline=$(($(now_ms) + wv_limit))
  while :; do
    c=$(visible)
    if [ "$1" = "-le" ]; then [ "$c" -le "$2" ] && return 0; else [ "$c" -gt "$1" ] && return 0; fi
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    if [ "$(now_ms)" -ge "$wv_deadline" ]; then
      [ -n "${WV_SOFT:-}" ] && return 1
      fail "the windows did not come or go ($c shown, $*)"
    fi
    sleep 0.05
  done
}
# choose N: the N-th item of the Help menu taken from the keyboard.
choose() {
  open_menu Help
  keys=
  i=0
  while [ "$i" -lt "$1" ]; do keys="$keys Down"; i=$((i + 1)); done
  xdotool key $keys Return || fail "xdotool keys for item $1"
}
# help_item N NAME OPENS: the N-th item of the Help menu; OPENS 1 when it shows a window closed
# by Escape, 2 when it shows one closed by a click in its middle (the About box), 3 when it may
# show one closed by Escape (the preset converter runs without a window in a debug build and
# says it is not available in a release build).
help_item() {
  hi_start=$(now_ms)
  base=$(visible)
  choose "$1"
  if [ "$3" -eq 3 ]; then
    if WV_SOFT=1 wait_visible "$base"; then
      shot "$2" >/dev/null
      xdotool key Escape
      wait_visible -le "$base"
    fi
  elif [ "$3" -ge 1 ]; then
    # Keys that reach a menu popup before it takes the keyboard are lost (a loaded machine under
    # the sanitizers): a window that does not come is asked for once more.
    if ! WV_SOFT=1 wait_visible "$base"; then
      echo "$2: no window after the keys; once more"
      xdotool key Escape
      sleep 0.5
      choose "$1"
      wait_visible "$base"
    fi
    shot "$2" >/dev/null
    if [ "$3" -eq 2 ]; then
      eval "$(xdotool getwindowgeometry --shell "$win")"
      xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    else
      xdotool key Escape
    fi
    wait_visible -le "$base"
  fi
  kill -0 "$P" 2>/dev/null || fail "the program ended after $2"
  echo "$2: done in $(($(now_ms) - hi_start)) ms"
}
help_item 1 getting_started 1
help_item 2 show_log 0
help_item 3 about 2
help_item 4 debug_dialog 1
help_item 5 dump_es_database 1
help_item 6 dump_cloud_database 1
help_item 7 dump_cache_database 1
help_item 8 resolve_missing_folders 1
help_item 9 resolve_duplicate_folders 1
help_item 10 show_metadata 1
help_item 11 dump_metadata 1
help_item 12 dump_metadata_database 1
help_item 13 extract_metadata 1
help_item 14 test_ui_buttons 1
help_item 15 test_preset_converter 3
help_item 16 test_raw_photos 1
help_item 17 test_effects 1
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
