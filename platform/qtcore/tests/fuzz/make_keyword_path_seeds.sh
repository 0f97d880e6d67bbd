#!/bin/sh
# Seeds of the keyword paths: the normalisation table of the keyword tests.
set -eu
out=$1
printf 'A|B|C' >"$out/plain"
printf ' A | B |C ' >"$out/spaces"
printf 'A||B\n|A|\n   ' >"$out/empty-levels"
printf 'Places|Europe|Köln\nplaces | europe\nPeople|Kölsch drinkers' >"$out/non-ascii"
