#!/usr/bin/env bash
# Runs the two-counter races on the tests' own Samba share (tests/tst_sharesave.cpp) many more
# times than CI does: TRIALS of each race (1000) and KILLS kills (300). Needs a build with the tests
# (BUILD_TESTING=ON scripts/build.sh) and root (the test serves the share). Prints each race's
# counts; a run that ends "0 failed" lost and damaged no order in any trial.
#
#   scripts/share-stress.sh [TRIALS [KILLS]]
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-1000}"
kills="${2:-300}"
# Qt Test ends a test function after five minutes unless told otherwise.
QTEST_FUNCTION_TIMEOUT=36000000 STEMLEDGER_SHARE_TRIALS="$trials" STEMLEDGER_SHARE_KILLS="$kills" \
    build/tests/tst_sharesave -maxwarnings 0 \
    twoCountersOnANewName twoCountersReplaceAnOrder killedCounter 2>&1 | grep -E 'QINFO|FAIL|Loc:|Totals'
