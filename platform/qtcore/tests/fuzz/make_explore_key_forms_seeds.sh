#!/bin/sh
# Seeds of the key forms: the stream forms of a catalogue key (under the fuzz target's GUID, and
# under another), a sync key, a form of version 1, a list of forms, and the JSON forms.
set -eu
out=$1
guid='\212\154\073\141\057\016\115\172\233\036\134\115\076\057\032\000'
printf "\002\001${guid}\000\000\000\000\000\000\000\052" >"$out/catalogue-key"
printf '\002\001\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\020\000\000\000\000\000\000\000\052' >"$out/other-catalogue"
printf '\002\002\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\007\000\002r7' >"$out/sync-key"
printf '\001\001\000\000\000\000\000\000\000\005' >"$out/version-1"
cat "$out/version-1" "$out/catalogue-key" "$out/sync-key" >"$out/list"
printf '{"v": 2, "origin": 1, "id": "42", "guid": "8a6c3b61-2f0e-4d7a-9b1e-5c4d3e2f1a00"}' >"$out/json"
printf '{"v": 2, "origin": 2, "id": "7", "remote": "r7"}' >"$out/json-sync"
