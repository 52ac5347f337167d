#!/usr/bin/env bash
# Configures and builds Stemledger in build/, with warnings as errors: the given targets, or the
# program, its tests and benchmarks when none is given.
#
#   scripts/build.sh [target...]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMLEDGER_WERROR=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$top/build" --parallel "${targets[@]}"
