#!/usr/bin/env bash
# Configures and builds the program, its tests and benchmarks in build/.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMLEDGER_WERROR=ON >/dev/null
cmake --build "$top/build" --parallel
