#!/usr/bin/env bash
# Everything a clerk waits for in a big orders folder, on generated folders of 2,000, 20,000 and
# 200,000 orders (with a status file beside each, as a later part keeps them), each figure against
# its floor measured in the same run. The folders are made once by makeorders (the
# program's own encoder) under DIR, outside the repository; the files are read once before each
# figure, so that all of them are in the page cache.
#
#   bench/bigfolder.sh [DIR] [SIZES...]      (default: /tmp/stemledger-bigfolders 2000 20000 200000)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$top/build/bench"
dir="${1:-/tmp/stemledger-bigfolders}"
shift || true
sizes=("${@:-2000 20000 200000}")
read -r -a sizes <<<"${sizes[*]}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$dir/empty"
for n in "${sizes[@]}"; do
    [ -d "$dir/$n" ] || "$bin/makeorders" "$n" "$dir/$n" --status
    find "$dir/$n" -type f -exec cat {} + >/dev/null
    echo "== $n orders (status files beside them)"
    # The memory of the whole program, one process a figure, the empty folder interleaved.
    for run in 1 2 3; do
        echo -n "empty folder: "; "$bin/bigfolder" memory "$dir/empty" 2>/dev/null
        echo -n "$n orders:    "; "$bin/bigfolder" memory "$dir/$n" 2>/dev/null
    done
    for mode in day typing listing close; do
        "$bin/bigfolder" "$mode" "$dir/$n" 2>/dev/null
    done
    "$bin/bigfolder" save "$dir/$n" "$dir/empty" 2>/dev/null
done
# A key typed by real key presses, to the box's repaint on a private X server, where typing
# is built (libxtst, libxdamage).
[ ! -x "$bin/typing" ] || "$top/bench/typing.sh" "$dir" "${sizes[@]}"
