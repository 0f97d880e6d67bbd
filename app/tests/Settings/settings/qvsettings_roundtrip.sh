#!/bin/bash
# Settings across processes: every command below is a process of its own, so each value is
# read back from the file, never from the writer's memory.
set -u
q="$1"
export ZELK_HOME="$(mktemp -d)"
trap 'rm -rf "$ZELK_HOME"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME LANGUAGE LC_ALL LC_MESSAGES
fail=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected '$2', got '$3'"
    fail=1
  fi
}

"$q" dump --json > "$ZELK_HOME/a.json" && "$q" dump --json > "$ZELK_HOME/b.json"
cmp -s "$ZELK_HOME/a.json" "$ZELK_HOME/b.json" || { echo "FAIL: a second start changed the store"; fail=1; }
grep -q '"ShowMaskMode"' "$ZELK_HOME/a.json" || { echo "FAIL: the first start did not write the whole set"; fail=1; }

"$q" set ShowMaskMode 1668109134 --as uint && "$q" save
expect "ShowMaskMode" 1668109135 "$("$q" get ShowMaskMode)"

"$q" set HostPluginID x && "$q" save
expect "HostPluginID" com.tesquali.ktz.browseplugin "$("$q" get HostPluginID)"

mkdir "$ZELK_HOME/cloud" && "$q" set DropboxPath "$ZELK_HOME/cloud" && "$q" save
expect "DropboxPath" "(absent)" "$("$q" get DropboxPath)"
bm="$("$q" get DropboxPathBM)"
[ -n "$bm" ] && [ "$bm" != "(absent)" ] || { echo "FAIL: no DropboxPathBM"; fail=1; }

"$q" set Probe 18446744073709551615 --as uint64
expect "uint64" 18446744073709551615 "$("$q" get --as uint64 Probe)"
expect "int64" -1 "$("$q" get Probe)"

# Several keys in one set, each with its own type; a group without its value, or a type without
# its name, writes nothing.
"$q" set PairA 7 --as int PairB yes PairC true --as bool
expect "several: int" 7 "$("$q" get PairA)"
expect "several: string" yes "$("$q" get PairB)"
expect "several: bool" true "$("$q" get PairC)"
for bad in "PairD 1 PairE" "PairD 1 --as" "PairD 1 --as int --as bool"; do
  # shellcheck disable=SC2086
  "$q" set $bad 2>/dev/null && { echo "FAIL: set $bad was taken"; fail=1; }
  expect "set $bad writes nothing" "(absent)" "$("$q" get PairD)"
done

# The files' paths, asked once: every start of the same settings names the same ones.
locale="$("$q" paths --locale)"
store="$("$q" paths --store)"
language() { /usr/bin/python3 -c 'import plistlib,sys; print(plistlib.load(open(sys.argv[1],"rb"))["language"])' "$locale"; }
env LANG=de_DE.UTF-8 "$q" save
expect "locale German" German "$(language)"
env LANG=C "$q" save
expect "locale English" English "$(language)"

"$q" put CrashReportUserName "Ada"
expect "nothing lost at exit" Ada "$("$q" get CrashReportUserName)"

expect "store mode" 600 "$(stat -c %a "$store")"
expect "store folder mode" 700 "$(stat -c %a "$(dirname "$store")")"
expect "locale mode" 600 "$(stat -c %a "$locale")"

# A sandboxed run writes no language file and leaves a shadow copy of the store at each
# write cycle.
sandboxed() { env APP_SANDBOX_CONTAINER_ID=test.vintrel "$q" "$@"; }
rm -f "$locale"
sandboxed save
[ ! -e "$(sandboxed paths --locale)" ] && [ ! -e "$locale" ] || { echo "FAIL: a sandboxed run wrote locale.plist"; fail=1; }
shadow="$(sandboxed paths --shadow)"
[ "$shadow" != "$("$q" paths --shadow)" ] || { echo "FAIL: the sandboxed support folder is the usual one"; fail=1; }
cmp -s "$shadow" "$store" || { echo "FAIL: no shadow copy of the store at $shadow"; fail=1; }
rm -f "$shadow"
"$q" save
[ ! -e "$shadow" ] || { echo "FAIL: an unsandboxed run made a shadow copy"; fail=1; }

"$q" set LastBrowsedTab Filters && "$q" reset
expect "reset forgets" "(absent)" "$("$q" get LastBrowsedTab)"
"$q" save
expect "reset tab" Catalog "$("$q" get LastBrowsedTab)"

# Setting a key the running program keeps in memory warns that the program will write its own
# value back; other keys, or no running program (nobody holds its instance lock), give no warning.
lock="$("$q" paths --lock)"
mkdir -p "$(dirname "$lock")" && : > "$lock"
"$q" set LastBrowsedTab Filters 2> "$ZELK_HOME/alone.err"
expect "no program, no warning" "" "$(cat "$ZELK_HOME/alone.err")"
flock "$lock" sh -c '"$0" set LastBrowsedTab Filters 2> "$1/cached.err"; "$0" set NotKeptKey x 2> "$1/other.err"' \
  "$q" "$ZELK_HOME"
grep -q "LastBrowsedTab is kept in memory by the running program; its next settings write puts its own value back" \
  "$ZELK_HOME/cached.err" || { echo "FAIL: no warning for a kept key: $(cat "$ZELK_HOME/cached.err")"; fail=1; }
expect "a key the program does not keep" "" "$(cat "$ZELK_HOME/other.err")"
expect "the value is set all the same" Filters "$("$q" get LastBrowsedTab)"
exit $fail
