#!/usr/bin/env bash
# Names every test case that skipped in a tree's last CTest run, with the reason it gave. A test
# binary runs all its cases as one CTest test, so CTest itself only sees the binary pass.
# Usage: ctest-skips.sh TREE
set -euo pipefail
log="${1:?usage: ctest-skips.sh TREE}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || { echo "no test log in $1"; exit 0; }
awk '
  /^\[ RUN      \] / { reason = "" }
  /: Skipped$/ { want = 1; next }
  want { reason = $0; want = 0 }
  /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
    name = $4
    if (!(name in seen)) { seen[name] = 1; n++; printf "skipped: %s: %s\n", name, (reason == "" ? "(no reason given)" : reason) }
  }
  END { if (n == 0) print "no test case skipped"; else printf "test cases skipped: %d\n", n }
' "$log"
