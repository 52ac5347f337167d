#!/usr/bin/env bash
# A key typed into "Customer" and "Deliver to" of the real program, from the XTest key press to
# the X server's report (XDamage) that the box was drawn again (build/bench/typing), on a
# private Xvfb server, against its floors measured in the same run, interleaved: a bare QLineEdit
# window with the list closed, a QLineEdit with a ten-row QCompleter popup with it open (Down
# opens both). The program runs on generated folders (makeorders, made once under DIR,
# outside the repository) and is typed into once its index is complete and the lookup prepared
# (the process idle for a second). Last, a key typed during the first listing, the program and
# its floor on two cores (taskset -c 0,1), a fresh start for each run.
#
#   bench/typing.sh [DIR] [SIZES...]     (default: /tmp/stemledger-bigfolders 20000 200000)
#   RUNS=N KEYS=N                        runs of each figure (10) and keys a run (40)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$top/build/bench"
program="$top/build/src/stemledger"
dir="${1:-/tmp/stemledger-bigfolders}"
shift || true
sizes=("${@:-20000 200000}")
read -r -a sizes <<<"${sizes[*]}"
runs="${RUNS:-10}"
keys="${KEYS:-40}"
[ -x "$bin/typing" ] || { echo "no $bin/typing (libxtst-dev, libxdamage-dev)" >&2; exit 2; }

. "$top/tests/realwindow/xserver.sh"
start_xserver 1280x1024
export HOME="$work"
export LANG=C.UTF-8
floors=()
cleanup_all() {
    for pid in "${floors[@]}"; do kill "$pid" 2>/dev/null || true; done
    cleanup
}
trap cleanup_all EXIT

window() { # title pattern
    timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1
}
# Until process PID has used less than 3 clock ticks of CPU in a second.
await_idle() { # pid
    local before after
    after=$(awk '{print $14 + $15}' "/proc/$1/stat")
    for _ in $(seq 600); do
        sleep 1
        before=$after
        after=$(awk '{print $14 + $15}' "/proc/$1/stat")
        [ $((after - before)) -ge 3 ] || return 0
    done
    fail "process $1 did not come to rest"
}
# "median p95 count" of the milliseconds in FILE (one a line, the run's number first).
stats() {
    cut -d' ' -f2 "$1" | sort -n | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        i = int(NR * 0.95 + 0.999999); if (i > NR) i = NR
        printf "%.3f %.3f %d\n", m, v[i], NR }'
}
# The lowest and highest of the runs' medians in FILE.
spread() {
    sort -k1,1n -k2,2n "$1" | awk '
        function flush() { if (n) { m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            if (lo == "" || m < lo) lo = m; if (hi == "" || m > hi) hi = m }; n = 0 }
        $1 != run { flush(); run = $1 } { v[++n] = $2 } END { flush(); printf "%.3f-%.3f\n", lo, hi }'
}
report() { # what program-file floor-file
    read -r pm pp pn < <(stats "$2")
    read -r fm fp fn < <(stats "$3")
    printf '%s: median %s ms, p95 %s ms (%d keys in %d runs, run medians %s ms) | floor median %s ms, p95 %s ms (%d keys, run medians %s ms) | %.2fx median, %.2fx p95\n' \
        "$1" "$pm" "$pp" "$pn" "$runs" "$(spread "$2")" "$fm" "$fp" "$fn" "$(spread "$3")" \
        "$(awk -v a="$pm" -v b="$fm" 'BEGIN {print a / b}')" "$(awk -v a="$pp" -v b="$fp" 'BEGIN {print a / b}')"
}
# Times keys into a box: the run's number and each key's milliseconds appended to FILE.
keys_into() { # file run window x y w h [option...]
    local file="$1" run="$2"
    shift 2
    "$bin/typing" keys "$1" "$2" "$3" "$4" "$5" marg --keys "$keys" "${@:6}" | sed "s/^/$run /" >>"$file"
}

"$bin/typing" floor 2>/dev/null &
floors+=($!)
"$bin/typing" floor --list --at 700,400 --title "typing floor with a list" 2>/dev/null &
floors+=($!)
bare=$(window '^typing floor$') || fail "no floor window"
listed=$(window '^typing floor with a list$') || fail "no floor window with a list"

for n in "${sizes[@]}"; do
    [ -d "$dir/$n" ] || "$bin/makeorders" "$n" "$dir/$n" --status
    find "$dir/$n" -type f -exec cat {} + >/dev/null
    echo "== $n orders (status files beside them)"
    out="$work/$n"
    mkdir -p "$out"

    start=$(date +%s.%N)
    "$program" --orders-folder "$dir/$n" 2>"$out/stderr" &
    app=$!
    form=$(window '^PLX Stemledger Version') || fail "no order form ($(cat "$out/stderr"))"
    await_idle "$app"
    printf 'at rest (index complete, lookup prepared) %.1f s after the start, VmRSS %s\n' \
        "$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN {print a - b - 1}')" "$(awk '/^VmRSS/ {print $2, $3}' "/proc/$app/status")"
    # The menu bar and the status bar below the client area are equally high; the boxes are where
    # the form's fixed layout puts them.
    bar=$(( ($(xwininfo -id "$form" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
    customer=(55 $((bar + 24)) 233 19)
    deliver=(60 $((bar + 491)) 233 19)
    for run in $(seq "$runs"); do
        for box in customer deliver; do
            declare -n rect="$box"
            keys_into "$out/$box-closed" "$run" "$form" "${rect[@]}"
            keys_into "$out/$box-closed-floor" "$run" "$bare" 0 0 233 19
            keys_into "$out/$box-open" "$run" "$form" "${rect[@]}" --open
            keys_into "$out/$box-open-floor" "$run" "$listed" 0 0 233 19 --open
            unset -n rect
        done
    done
    report "a key into \"Customer\", list closed" "$out/customer-closed" "$out/customer-closed-floor"
    report "a key into \"Customer\", list open  " "$out/customer-open" "$out/customer-open-floor"
    report "a key into \"Deliver to\", list closed" "$out/deliver-closed" "$out/deliver-closed-floor"
    report "a key into \"Deliver to\", list open  " "$out/deliver-open" "$out/deliver-open-floor"
    kill "$app"
    wait "$app" 2>/dev/null || true

    # During the first listing, on two cores: the program started afresh for each run, typed
    # into from its first paint until it rests; its floor a bare QLineEdit on the same cores.
    for run in $(seq "$runs"); do
        taskset -c 0,1 "$program" --orders-folder "$dir/$n" 2>"$out/stderr" &
        app=$!
        form=$(window '^PLX Stemledger Version') || fail "no order form ($(cat "$out/stderr"))"
        bar=$(( ($(xwininfo -id "$form" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
        touch "$out/listing"
        before=$(wc -l <"$out/listing")
        keys=400 keys_into "$out/listing" "$run" "$form" 55 $((bar + 24)) 233 19 --while-busy "$app"
        typed=$(( $(wc -l <"$out/listing") - before ))
        kill "$app"
        wait "$app" 2>/dev/null || true
        taskset -c 0,1 "$bin/typing" floor --at 700,200 --title "typing floor on two cores" 2>/dev/null &
        pinned=$!
        floors+=("$pinned")
        floor=$(window '^typing floor on two cores$') || fail "no floor window on two cores"
        keys=$(( typed < 4 ? 4 : typed )) keys_into "$out/listing-floor" "$run" "$floor" 0 0 233 19
        kill "$pinned"
        wait "$pinned" 2>/dev/null || true
    done
    report "a key into \"Customer\" during the first listing (2 cores)" "$out/listing" "$out/listing-floor"
done
