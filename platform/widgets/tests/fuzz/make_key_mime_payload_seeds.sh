#!/bin/sh
# Seeds for fuzz_key_mime_payload: well-formed payloads of one and three keys, and a few
# broken ones (short count, a length past the end, a wrong version). Writes into folder $1.
set -eu
out=$1
mkdir -p "$out"
# key form: version 1, origin, 8-byte identifier
key() { printf '\012\001\'"$1"'\000\000\000\000\000\000\000\'"$2"; }
{ printf '\001\000\000\000\001'; key 001 001; } >"$out/one"
{ printf '\001\000\000\000\003'; key 001 001; key 002 007; key 001 377; } >"$out/three"
{ printf '\001\000\000\000\002'; key 001 001; } >"$out/short-count"
{ printf '\001\000\000\000\001\100'; printf '\001\001'; } >"$out/long-length"
{ printf '\002\000\000\000\001'; key 001 001; } >"$out/version-2"
