#!/usr/bin/env bash
# Sets up a fresh machine, builds Stemledger and starts the order form. Order files are written
# into the directory this script is started from.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" run
# The program alone needs none of the tests' packages; a build/ set up for the tests keeps them.
grep -qs '^BUILD_TESTING:BOOL=ON$' "$top/build/CMakeCache.txt" || export BUILD_TESTING=OFF
"$top/scripts/build.sh" stemledger
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "Built $top/build/src/stemledger, but there is no display to show it on:" >&2
    echo "start it from a terminal in a desktop session (or over ssh -X from one)." >&2
    exit 1
fi
exec "$top/build/src/stemledger"
