#!/bin/sh
# Runs the develop oracle over the chart fixture with a few settings. Usage: QVSTACK SOURCE_DIR
set -e
qvstack=$1
source=$2
command -v dcraw_emu > /dev/null || { echo "dcraw_emu (libraw-bin) is not installed: nothing to compare with"; exit 0; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ZELK_HOME="$dir/home"
/usr/bin/python3 "$source/tests/fixtures/dnggen.py" cfa "$dir/c.dng" --size 600x400 --fill chart --neutral 0.5,1,0.8
oracle() { /usr/bin/python3 "$source/tools/stackoracle.py" "$dir/c.dng" --qvstack "$qvstack" "$@"; }
oracle
oracle --settings "ToneEnhancerExposure=1,ColorEnhancerSaturation=0.4"
oracle --settings "ToneEnhancerExposure=-0.7,ColorEnhancerSaturation=-1" --crop 50,40,400,300
oracle --settings "ColorEnhancerSaturation=0.25" --crop 17,9,300,200
