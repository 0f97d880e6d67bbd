#!/bin/sh
# The edit menus' demo (test tooling): the program's main window with the edit module active on a
# photo; prints the window's menu bar as JSON once the module is in (every menu and submenu
# opened first, so their validation and refills have run), and again after leaving the module.
#   menus_demo --file F [--open-menu TITLE] [--leave] [--shot S.png] [--json] [--developer]
# --developer starts the program with the edit module's developer menus on.
# VINTREL names the program; run under an X server with a window manager.
LIB_DIR=$(cd "$(dirname "$0")/../../../program" && pwd)
# lib.sh finds the tree's scripts from here (it looks beside its caller otherwise).
ZELK_SOURCE_DIR=$(cd "$LIB_DIR/../../.." && pwd)
FILE= MENU= LEAVE= SHOT= JSON= DEVELOPER=
while [ $# -gt 0 ]; do
  case $1 in
    --file) FILE=$2; shift ;;
    --open-menu) MENU=$2; shift ;;
    --leave) LEAVE=1 ;;
    --shot) SHOT=$2; shift ;;
    --json) JSON=1 ;;
    --developer) DEVELOPER=1 ;;
    *) echo "menus_demo: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$FILE" ] || { echo "menus_demo: --file F is needed" >&2; exit 2; }
FILE=$(cd "$(dirname "$FILE")" && pwd)/$(basename "$FILE")
. "$LIB_DIR/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh --window-manager"
QT_XCB_GL_INTEGRATION=none
ZELK_TRACE_MENU_BAR=1
export QT_XCB_GL_INTEGRATION ZELK_TRACE_MENU_BAR
fresh
if [ -n "$DEVELOPER" ]; then
  # The debug configuration's values file of the product (its preference name).
  mkdir -p "$ZELK_HOME/.config/tesquali.com" || fail "no configuration folder"
  printf '{"values": {"process_module": {"debugui": true}}}\n' \
    >"$ZELK_HOME/.config/tesquali.com/QVConfig-ZelkLumora2023.json" || fail "no developer configuration"
fi
# bar N: the Nth menu bar the trace holds, as JSON.
bar() { grep -F "edit: menu bar " "$T/trace" | sed -n "${1}p" | sed 's/.*edit: menu bar //'; }
start --PLUGIN=com.tesquali.ktz.processplugin "$FILE"
wait_trace "edit: document shown" 180
wait_trace "edit: menu bar " 60
[ -n "$JSON" ] && bar 1
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
if [ -n "$MENU" ]; then
  wait_trace "edit: menu title $MENU " 30
  set -- $(grep -F -- "edit: menu title $MENU " "$T/trace" | tail -n 1 | sed "s/.*edit: menu title $MENU //")
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_trace "edit: menu item $MENU|" 30
fi
if [ -n "$SHOT" ]; then
  import -window root "$SHOT" || fail "no screenshot"
fi
[ -n "$MENU" ] && { xdotool key Escape || fail "xdotool"; }
if [ -n "$LEAVE" ]; then
  # The browse module's key takes the window back to browse.
  xdotool key ctrl+g || fail "xdotool"
  wait_trace "edit: menus taken back" 60
  deadline=$(($(now_ms) + 30000))
  while [ -z "$(bar 2)" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no menu bar after leaving"
    sleep 0.05
  done
  [ -n "$JSON" ] && bar 2
fi
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
