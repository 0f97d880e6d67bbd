#!/usr/bin/env bash
# The main job until the application exists: drives the core through qvtool.
set -euo pipefail
build=${1:?build folder}
qv="$build/tools/qvtool/qvtool"
export ZELK_HOME=${ZELK_HOME:-$(mktemp -d)}
echo "== qvtool log"
"$qv" log "Vintrel core is up"
echo "== qvtool md5 / crc32 of this script"
"$qv" md5 "$0"
"$qv" crc32 "$0"
