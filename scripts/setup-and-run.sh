#!/usr/bin/env bash
# Installs what is needed, builds a release tree and runs the main job: the tour of Vintrel as a
# new user meets it (scripts/demo.sh: the greeting, a folder browsed, a raw developed and kept, the
# quit). One line per stage; what the package installer, CMake and the compiler print goes to a
# log file named at the start.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mkdir -p "$top/build"
log="$top/build/setup-and-run.log"
: >"$log"
echo "Build log: $log"

stage() {  # number description command...
  local n=$1 what=$2
  shift 2
  echo "[$n/4] $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "[$n/4] $what failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

stage 1 "Installing the packages (scripts/packages.txt)" "$top/scripts/install-packages.sh"
stage 2 "Configuring the release tree (build/release)" "$top/scripts/configure-release.sh"
stage 3 "Building the libraries, tools and programs" cmake --build build/release -j "$(nproc)"
if grep -q -E '(^|[^A-Za-z])warning:' "$log"; then
  echo "The build printed compiler warnings; see $log" >&2
fi
echo "[4/4] Running the tour"
"$top/scripts/demo.sh" "$top/build/release"
