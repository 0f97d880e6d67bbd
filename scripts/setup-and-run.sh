#!/usr/bin/env bash
# Installs what is needed, builds a release tree and runs the main job:
# a short demonstration of what the core can do so far.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh"
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
"$top/scripts/demo.sh" "$top/build/release"
