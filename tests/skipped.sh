#!/usr/bin/env bash
# Runs a Qt Test program (with whatever runs it, xtest.sh for one) and ends as it ended, except
# that a run that passed nothing and skipped something exits 77, which CTest reports as skipped:
# such a test ran nothing here (no root, no CUPS server or share of its own). The cases skipped in
# a run that passed others are named at the end of scripts/test.sh.
#
#   skipped.sh COMMAND [ARGUMENT...]
set -uo pipefail
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
# Qt Test's last line: "Totals: 0 passed, 0 failed, 1 skipped, 0 blacklisted, 1ms".
passed=0 skipped=0
while read -r p s; do
    passed=$((passed + p)) skipped=$((skipped + s))
done < <(sed -n 's/^Totals: \([0-9]*\) passed, [0-9]* failed, \([0-9]*\) skipped.*/\1 \2/p' "$output")
if [ "$passed" = 0 ] && [ "$skipped" -gt 0 ]; then
    exit 77
fi
exit 0
