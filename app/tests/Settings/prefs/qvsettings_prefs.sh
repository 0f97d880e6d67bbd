#!/bin/bash
# Preferences across processes: every command is a process of its own, so each value is read
# back from disk. The AI device (all ones stored as -1), a cached preference lost without a
# write cycle, and the sign-in record's move out of the settings file into the credential store.
set -u
q="$1"
export ZELK_HOME="$(mktemp -d)"
trap 'rm -rf "$ZELK_HOME"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME ZELK_CREDENTIAL_STORE
fail=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected '$2', got '$3'"
    fail=1
  fi
}

expect "no device chosen" auto "$("$q" pref aiAccelerator)"
"$q" pref aiAccelerator cpu
expect "processor" cpu "$("$q" pref aiAccelerator)"
expect "vendor bits" -1 "$("$q" get AIAcceleratorVenderID)"
"$q" pref aiAccelerator 4318,9860,1
expect "device" 4318,9860,1 "$("$q" pref aiAccelerator)"
"$q" pref aiAccelerator 1,2 2>/dev/null && { echo "FAIL: a device of two words was taken"; fail=1; }

"$q" pref browseSortType 2
expect "cached, no write cycle" 4 "$("$q" pref browseSortType)"
"$q" pref browseSortType 2 --save
expect "cached, with a write cycle" 2 "$("$q" pref browseSortType)"
"$q" pref getEnableKeywordAI false
expect "direct, written at once" false "$("$q" pref getEnableKeywordAI)"
"$q" pref noSuchAccessor 1 2>/dev/null && { echo "FAIL: an unknown accessor was taken"; fail=1; }

"$q" set SmugMugAuth legacy --as bytes
expect "moved on first read" "present 6 bytes" "$("$q" credential status SmugMugAuth)"
expect "left the settings" "(absent)" "$("$q" get SmugMugAuth)"
store="$("$q" paths --store)"
expect "not in the settings file" 0 "$(grep -c SmugMugAuth "$store")"
folder="$(dirname "$store")/credentials"
expect "credential folder mode" 700 "$(stat -c %a "$folder")"
item="$(ls -A "$folder")"
expect "one credential file" 1 "$(printf '%s\n' "$item" | grep -c .)"
expect "credential file mode" 600 "$(stat -c %a "$folder/$item")"
grep -q legacy "$folder/$item" || { echo "FAIL: the credential file does not hold the record"; fail=1; }
"$q" credential status SmugMugAuth | grep -q legacy && { echo "FAIL: status printed the value"; fail=1; }
"$q" credential remove SmugMugAuth
expect "removed" absent "$("$q" credential status SmugMugAuth)"

printf 'from a file' > "$ZELK_HOME/value"
"$q" credential set SmugMugAuth "$ZELK_HOME/value"
expect "set from a file" "present 11 bytes" "$("$q" credential status SmugMugAuth)"
ln -s "$ZELK_HOME/value" "$ZELK_HOME/link"
"$q" credential set Other "$ZELK_HOME/link" 2>/dev/null && { echo "FAIL: a value was read through a link"; fail=1; }
"$q" credential status ../Other >/dev/null 2>&1 && { echo "FAIL: a name with a path was taken"; fail=1; }
"$q" credential remove SmugMugAuth
expect "removed again" absent "$("$q" credential status SmugMugAuth)"

# A reset forgets the sign-in as well; other items of the store stay.
"$q" credential set SmugMugAuth "$ZELK_HOME/value"
"$q" credential set Other "$ZELK_HOME/value"
"$q" reset
expect "reset forgets the sign-in" absent "$("$q" credential status SmugMugAuth)"
expect "reset keeps other items" "present 11 bytes" "$("$q" credential status Other)"

exit $fail
