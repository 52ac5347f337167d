#!/usr/bin/env bash
# Checks of the build itself, run by CI after the test suite, each in a scratch copy of the
# sources so that the project's own build/ is left alone:
#   - editing a caption in a .ui file and building once puts the new caption into the program;
#   - BUILD_TESTING=OFF builds the program alone;
#   - a plain configure works without Google Benchmark: it says the benchmarks are skipped, sets
#     up the program and every test, and builds the program and a test (warnings stay warnings);
#   - every C++ source is formatted by the project's .clang-format.
# The test suite has built everything already, so each check builds no more than it looks at.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" test format
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cd "$top"
git ls-files --cached --others --exclude-standard '*.cpp' '*.h' >"$work/sources"
[ -s "$work/sources" ] || fail "no C++ sources found in $top"
unformatted=$(xargs clang-format --dry-run <"$work/sources" 2>&1 | grep -o '^[^: ]*\.\(cpp\|h\):' | sort -u | tr -d ':' || true)
[ -z "$unformatted" ] || fail "not formatted by .clang-format (run clang-format -i): $unformatted"
echo "formatting: every source matches .clang-format"

mkdir "$work/src"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$work/src"

cmake -S "$work/src" -B "$work/program" -G Ninja -DBUILD_TESTING=OFF -DSTEMLEDGER_WERROR=ON >/dev/null
cmake --build "$work/program" --parallel >/dev/null
[ -x "$work/program/src/stemledger" ] || fail "BUILD_TESTING=OFF did not build the program"
built=$(find "$work/program" -name 'tst_*' -type f -perm -u+x; find "$work/program" -name 'bench_*' -type f -perm -u+x)
[ -z "$built" ] || fail "BUILD_TESTING=OFF built tests or benchmarks: $built"
echo "BUILD_TESTING=OFF: the program alone"

grep -q '<string>&amp;Reset form</string>' "$work/src/src/forms/frmmain.ui" || fail "no \"Reset form\" caption to edit"
sed -i 's|<string>&amp;Reset form</string>|<string>\&amp;Reset form edited</string>|' "$work/src/src/forms/frmmain.ui"
cmake --build "$work/program" --parallel >/dev/null
grep -q -a 'Reset form edited' "$work/program/src/stemledger" \
    || fail "one build after a .ui edit left the old caption in the program"
echo "a .ui edit: in the program after one build"

log="$work/plain-configure.log"
(cd "$work/src" && cmake -S . -B "$work/plain" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE) >"$log"
grep -q 'Google Benchmark programs in bench/ are skipped' "$log" || fail "configuring without Google Benchmark did not say the benchmarks are skipped"
tests=$(cd "$top/build" 2>/dev/null && ctest -N | grep -c '^ *Test *#') || tests=0
plain=$(cd "$work/plain" && ctest -N | grep -c '^ *Test *#') || plain=0
[ "$plain" -gt 0 ] && [ "$plain" -ge "$tests" ] \
    || fail "configuring without Google Benchmark set up $plain tests (build/ has $tests)"
targets=$(cmake --build "$work/plain" --target help)
grep -q 'bench_' <<<"$targets" && fail "configuring without Google Benchmark set up Google Benchmark programs"
cmake --build "$work/plain" --parallel "$(nproc)" --target stemledger tst_startup >/dev/null
[ -x "$work/plain/src/stemledger" ] && [ -x "$work/plain/tests/tst_startup" ] \
    || fail "a plain build without Google Benchmark did not build the program and a test"
echo "plain configure without Google Benchmark: the $plain tests set up; the program and a test built"
