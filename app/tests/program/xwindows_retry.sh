#!/bin/sh
# The window look-ups of the X tests over a stand-in xdotool: a search that stops with an X error
# (a window closed under it) is made again, one that finds nothing is not an error, and one that
# never stops failing is reported rather than read as "no window".
. "$(dirname "$0")/lib.sh"
fresh
mkdir "$T/bin"
cat >"$T/bin/xdotool" <<'FAKE'
#!/bin/sh
n=$(($(cat "$XDO_CALLS" 2>/dev/null || echo 0) + 1))
echo "$n" >"$XDO_CALLS"
case "$XDO_MODE" in
  flaky) if [ "$n" -le 3 ]; then echo "X Error of failed request:  BadWindow (invalid Window parameter)" >&2; exit 1; fi
         printf '42\n43\n' ;;
  broken) echo "X Error of failed request:  BadWindow (invalid Window parameter)" >&2; exit 1 ;;
  none) exit 1 ;;
esac
FAKE
chmod +x "$T/bin/xdotool"
PATH="$T/bin:$PATH"
XDO_CALLS="$T/calls"
export XDO_CALLS XDO_MODE

XDO_MODE=flaky
rm -f "$XDO_CALLS"
[ "$(wait_window 10 --name x)" = 42 ] || fail "wait_window did not find the window after three X errors"
[ "$(cat "$XDO_CALLS")" -eq 4 ] || fail "wait_window searched $(cat "$XDO_CALLS") times, not 4"
rm -f "$XDO_CALLS"
[ "$(windows --name x | tr '\n' ' ')" = "42 43 " ] || fail "windows did not list both windows"

XDO_MODE=none
rm -f "$XDO_CALLS"
out=$(windows --name x) || fail "windows failed when nothing matched"
[ -z "$out" ] || fail "windows listed \"$out\" when nothing matched"
[ "$(cat "$XDO_CALLS")" -eq 1 ] || fail "windows searched again when nothing matched"
! wait_window 1 --name x >/dev/null || fail "wait_window found a window when nothing matched"

XDO_MODE=broken
! windows --name x >/dev/null 2>"$T/err" || fail "windows hid a search that always fails"
grep -q "kept failing" "$T/err" || fail "windows did not say why it failed"
