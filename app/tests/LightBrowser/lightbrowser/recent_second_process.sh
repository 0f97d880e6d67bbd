#!/bin/sh
# The recent photos across processes: twelve photos opened in one run of the effects edition's
# start page, two of them deleted on disk, a second run that shows the page (reading the list
# prunes it), and qvsettings, a third process, reads the nine newest kept less the two deleted,
# newest first, as paths through the catalogue.
#   recent_second_process.sh SHOTS QVSETTINGS
set -eu
shots=$1
qvsettings=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/home" && mkdir -m 0700 "$T/runtime"
export ZELK_HOME="$T/home" XDG_RUNTIME_DIR="$T/runtime" ZELK_TEST_HOSTCONFIG='<------,3,03,00,------>'
opens=""
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
  convert -size 64x48 "xc:rgb(1$i,90,40)" "$T/P$i.jpg"
  opens="$opens --open $T/P$i.jpg"
done
# shellcheck disable=SC2086
"$shots" --edition 3 $opens
"$qvsettings" pref recentFiles2 >"$T/first.txt"
rm "$T/P11.jpg" "$T/P12.jpg"
"$shots" --edition 3 --out "$T/page.png"
"$qvsettings" pref recentFiles2 >"$T/second.txt"
: >"$T/expected-first.txt"
for i in 12 11 10 09 08 07 06 05 04; do echo "$T/P$i.jpg" >>"$T/expected-first.txt"; done
grep -v -e P11 -e P12 "$T/expected-first.txt" >"$T/expected-second.txt"
diff -u "$T/expected-first.txt" "$T/first.txt" || { echo "the first run's nine newest, newest first" >&2; exit 1; }
diff -u "$T/expected-second.txt" "$T/second.txt" || { echo "the deleted photos are gone once the page read the list" >&2; exit 1; }
[ -s "$T/page.png" ] || { echo "no page picture" >&2; exit 1; }
echo "ok: $(wc -l <"$T/second.txt") photos read back"
