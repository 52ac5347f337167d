#!/usr/bin/env bash
# The tests that need no window (CTest's label widget-free), built and run once under
# AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of their own, build-asan/;
# any finding fails them. Run by CI after the test suite. The sanitizers slow the program down
# several times, so the widget tests, which the suite has run already, are left out.
#
#   scripts/check-sanitizers.sh
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" test
build="$top/build-asan"
# -O1, as the sanitizers advise, and line tables alone for their reports: a third less compiling
# than -O2 -g, which counts on CI's two cores; asserts on.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DSTEMLEDGER_WERROR=ON -DBUILD_TESTING=ON -DSTEMLEDGER_SANITIZE=address >/dev/null
cmake --build "$build" --parallel --target widget_free_tests
cd "$build"
# A finding ends the test with its report; leaks are findings too.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest -L widget-free --output-on-failure --timeout 600 -j "$(nproc)"
echo "sanitizers: the widget-free tests ran under AddressSanitizer and UndefinedBehaviorSanitizer"
