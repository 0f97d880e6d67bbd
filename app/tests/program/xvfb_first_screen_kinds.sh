#!/bin/sh
# The first-screen line comes once for every kind of first screen: a folder whose first screen
# holds a damaged JPEG (its cell shows the unavailable picture and counts as done), a folder that
# holds only folders, and an empty folder. Each start gives exactly one "first screen complete".
. "$(dirname "$0")/lib.sh"
for kind in damaged folders empty; do
  browse_fresh
  case $kind in
    damaged)
      for colour in teal orange; do
        /usr/bin/convert -size 320x240 "xc:$colour" "$P0/$colour.jpg" || fail "no convert"
      done
      # A JPEG cut after its first bytes: a start of image marker and nothing it can decode.
      head -c 600 "$P0/teal.jpg" >"$P0/damaged.jpg"
      ;;
    folders)
      for sub in 2021 2022 2023; do
        mkdir -p "$P0/$sub" || fail "cannot make $sub"
        /usr/bin/convert -size 64x48 xc:navy "$P0/$sub/inside.jpg" || fail "no convert"
      done
      ;;
    empty) ;;
  esac
  start
  wait_trace "browse: first screen complete" 90
  # The listing is done and its screen reported: a later refresh of the same place reports nothing.
  wait_trace "browse: preview request" 30
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "$kind: exit status $STATUS"
  lines=$(grep -c "browse: first screen complete" "$T/trace")
  [ "$lines" -eq 1 ] || fail "$kind: $lines first-screen lines"
  rm -rf "$T"
  T=
done
