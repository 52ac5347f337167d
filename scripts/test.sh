#!/usr/bin/env bash
# Sets up a fresh machine, builds Stemledger and runs the whole test suite, then names what could
# not run here and why: the tests that CTest reports as skipped, and the cases skipped inside the
# tests that ran (some need root, a CUPS server or a Samba share of their own, FUSE or a tmpfs).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" test
BUILD_TESTING=ON "$top/scripts/build.sh"
cd "$top/build"
status=0
ctest --output-on-failure --timeout 600 -j "$(nproc)" || status=$?

# CTest's log holds every test's output: a skipped case is Qt Test's "SKIP   : CASE REASON", a
# skipped script's "SKIP: REASON".
log=Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
    skips="$(awk '
        /^[0-9]+\/[0-9]+ Test: / { test = $3 }
        /^SKIP   : / { sub(/^SKIP   : /, ""); print "  " test ": " $0 }
        /^SKIP: / { sub(/^SKIP: /, ""); print "  " test ": " $0 }' "$log")"
    if [ -n "$skips" ]; then
        echo
        echo "Not run here, and why ($(id -un)):"
        echo "$skips"
    else
        echo "Every test and every case ran."
    fi
fi
exit "$status"
