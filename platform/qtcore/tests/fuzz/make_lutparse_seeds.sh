#!/bin/sh
# Seeds of the colour table parser: the program's own tables as ".cube" (first byte even) and a
# two-point ".3dl" swapping red and blue (first byte odd, blue fastest), each file as the target reads it.
# Usage: make_lutparse_seeds.sh OUT_DIR (run from the repository's top).
set -eu
out=$1
mkdir -p "$out"
n=0
for f in app/Resources/EffectPresets/LUTs/*/*.cube; do
  n=$((n + 1))
  { printf '\000'; cat "$f"; } >"$out/cube$n"
done
{
  printf '\001'
  printf '0 1023\n'
  for r in 0 4095; do for g in 0 4095; do for b in 0 4095; do printf '%s %s %s\n' $b $g $r; done; done; done
} >"$out/swap.3dl"
