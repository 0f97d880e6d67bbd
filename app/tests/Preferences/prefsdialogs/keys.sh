#!/bin/sh
# The preferences dialog from the keyboard on a private X server (xdotool): Tab walks the
# General page in visual order from the tab bar, Escape closes with nothing written, and Enter
# on a changed control stores it (OK is the default button).
set -eu
S=$1
Q=$2
ZELK_HOME=$(mktemp -d)
export ZELK_HOME QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none
trap 'rm -rf "$ZELK_HOME"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$ZELK_HOME/out" ] && cat "$ZELK_HOME/out" >&2; exit 1; }

# Runs the dialog, types the keys given (xdotool key arguments), waits for it to end.
run_keys() {
  "$S" --edition 1 --run > "$ZELK_HOME/out" 2>"$ZELK_HOME/err" &
  pid=$!
  # Found once it is mapped and viewable (focus cannot go to a window before: BadMatch); focus is
  # asked for until the dialog reports a focused control, for a minute at most on a busy machine.
  window=$(xdotool search --sync --onlyvisible --limit 1 --name '^Preferences$') || fail "no window"
  tries=0
  until grep -q '^focus: ' "$ZELK_HOME/out" 2>/dev/null; do
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { kill "$pid"; fail "the dialog never took the focus"; }
    sleep 0.1
  done
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
  tries=0
  while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { kill "$pid"; fail "the dialog did not close"; }
    sleep 0.1
  done
  wait "$pid" || fail "exit $?"
}

"$S" --edition 1 --cancel
"$Q" dump --json > "$ZELK_HOME/before.json"

run_keys Tab Tab Tab Escape
grep -q '^result: rejected$' "$ZELK_HOME/out" || fail "Escape did not cancel"
order=$(grep '^focus: ' "$ZELK_HOME/out" | sed 's/^focus: //' | grep -v '^$' | tr '\n' ' ')
case "$order" in
  *"mScrollingControlsComboBox mFontSizeComboBox mPreviewBackgroundColorComboBox"*) ;;
  *) fail "focus order: $order" ;;
esac
"$Q" dump --json | cmp - "$ZELK_HOME/before.json" || fail "Escape wrote"

# The font size list: Tab to it, Down changes it, Enter is OK.
run_keys Tab Tab Down Return
grep -q '^result: accepted$' "$ZELK_HOME/out" || fail "Enter did not accept"
[ "$("$Q" get FontSize)" = 2 ] || fail "font size stored: $("$Q" get FontSize)"
echo ok
