#!/usr/bin/env bash
# Configures the release tree (build/release) the one way both the README's main command and CI
# build it: preset `release` (clang 14, its release flags), one unity build with warnings as errors.
# Extra arguments go to CMake (CI adds -DZELK_BUILD_TESTS=ON; the product's flags stay the same).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
exec cmake --preset release -DZELK_WERROR=ON -DZELK_UNITY=ON "$@"
