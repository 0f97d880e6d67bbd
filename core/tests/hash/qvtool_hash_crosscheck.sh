#!/bin/sh
# Cross-check of `qvtool md5` against md5sum and `qvtool crc32` against Python's
# zlib.crc32 on an empty, a small and a large file made in a temporary folder: the large one is
# read in eight whole 1 MiB pieces and a part piece, and its length is no multiple of MD5's blocks.
# Usage: qvtool_hash_crosscheck.sh QVTOOL
set -eu
qvtool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

: > "$dir/empty"
printf 'abc' > "$dir/small"
head -c $((8 * 1048576 + 12345)) /dev/urandom > "$dir/large"

status=0
for name in empty small large; do
  f="$dir/$name"
  want_md5=$(md5sum "$f" | cut -d' ' -f1)
  got_md5=$("$qvtool" md5 "$f")
  if [ "$want_md5" != "$got_md5" ]; then
    echo "md5 $name: qvtool $got_md5, md5sum $want_md5"
    status=1
  fi
  want_crc=$(/usr/bin/python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb") as f:
    for piece in iter(lambda: f.read(1 << 20), b""):
        crc = zlib.crc32(piece, crc)
print(format(crc, "08x"))' "$f")
  got_crc=$("$qvtool" crc32 "$f")
  if [ "$want_crc" != "$got_crc" ]; then
    echo "crc32 $name: qvtool $got_crc, zlib $want_crc"
    status=1
  fi
done

# The log command prints exactly one line in the log format on standard error.
lines=$("$qvtool" log "hello from qvtool" 2>&1 >/dev/null)
count=$(printf '%s\n' "$lines" | grep -c 'hello from qvtool' || true)
if [ "$count" != 1 ] || ! printf '%s\n' "$lines" | grep -Eq '^.*[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]+:[0-9]{2}:[0-9]{2} .* - hello from qvtool$'; then
  echo "log: unexpected output: $lines"
  status=1
fi
[ $status -eq 0 ] && echo "md5, crc32 and log agree"
exit $status
