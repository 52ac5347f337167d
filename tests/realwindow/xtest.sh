#!/usr/bin/env bash
# Runs a compiled test in real windows, on a private Xvfb server of its own, and ends with the
# test's exit status once the server is gone.
#
#   xtest.sh WIDTHxHEIGHT TEST [ARGUMENT...]
set -euo pipefail
size="$1"
shift

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver "$size"
status=0
"$@" || status=$?
exit "$status"
