#!/usr/bin/env bash
# Configures and builds Stemledger in build/, with warnings as errors: the given targets, or the
# program, its tests and benchmarks when none is given.
#
#   scripts/build.sh [target...]
#
# BUILD_TESTING=OFF or ON in the environment switches the tests and benchmarks off or on in build/;
# without it build/ keeps what it had (on in a new build/).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMLEDGER_WERROR=ON \
    ${BUILD_TESTING:+-DBUILD_TESTING="$BUILD_TESTING"} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$top/build" --parallel "${targets[@]}"
