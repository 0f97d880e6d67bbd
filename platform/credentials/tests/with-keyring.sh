#!/bin/sh
# Runs a credential test against a key-store daemon of its own on the private session bus that
# dbus-run-session made: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point into a fresh private
# ZELK_HOME (the daemon does not read ZELK_HOME), the daemon is unlocked with an empty
# password and stopped afterwards. The package list installs the daemon and the bus, so a daemon
# that cannot start fails the test.
set -u
test_binary="$1"
shift

home=$(mktemp -d "${TMPDIR:-/tmp}/zelk-keyring-XXXXXX") || exit 1
chmod 700 "$home"
mkdir -m 700 -p "$home/runtime" "$home/data"
export ZELK_HOME="$home" HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
export ZELK_CREDENTIAL_STORE=secret-service

cannot_run() {
  echo "with-keyring.sh: $1" >&2
  rm -rf "$home"
  exit 1
}

command -v gnome-keyring-daemon >/dev/null 2>&1 || cannot_run "gnome-keyring-daemon is not installed"
# An empty line is the empty password: it makes and unlocks the login keyring.
started=$(echo '' | gnome-keyring-daemon --unlock --components=secrets 2>&1) || cannot_run "$started"
# The daemon's process, as the private bus knows it (it leaves with the bus in any case). The
# daemon registers its name a moment after the start returns: ask for up to 10 s.
daemon_pid=
tries=0
while [ -z "$daemon_pid" ] && [ "$tries" -lt 100 ]; do
  daemon_pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
    sed -n 's/^ *uint32 //p')
  [ -n "$daemon_pid" ] || sleep 0.1
  tries=$((tries + 1))
done
[ -n "$daemon_pid" ] || cannot_run "the key-store daemon did not register on the session bus: $started"

"$test_binary" "$@"
status=$?

if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null; fi
rm -rf "$home"
exit $status
