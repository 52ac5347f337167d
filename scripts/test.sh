#!/usr/bin/env bash
# Sets up a fresh machine, builds Stemledger and runs the whole test suite.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" test
BUILD_TESTING=ON "$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
