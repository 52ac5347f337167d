#!/usr/bin/env bash
# Sets up a fresh machine, builds Stemledger and starts the order form. Order files are written
# into the directory this script is started from.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
exec "$top/build/src/stemledger"
