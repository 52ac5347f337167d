#!/usr/bin/env bash
# Compares the start-up of the order form with that of a bare window of the same size, as whole
# processes on a private Xvfb server: wall time and peak memory over alternating pairs of runs,
# and instructions under callgrind. Prints the figures and whether each stays within its limit;
# the exit status is 1 when a limit is exceeded.
#
#   bench/startup-compare.sh [build-dir] [pairs]      (defaults: build, 25)
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
pairs="${2:-25}"
form="$build/bench/startup_orderform"
bare="$build/bench/startup_bare"
for p in "$form" "$bare"; do
    [ -x "$p" ] || { echo "missing $p: build the project first" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A server of our own on a free display, kept up between clients (-noreset), so that no run pays
# for a server reset.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

run_wall() { # prints the wall time of one run in microseconds
    local start end
    start=$EPOCHREALTIME
    "$1" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}
run_peak() { # prints the peak resident memory of one run in KiB
    /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1
    tail -n1 "$work/rss"
}

# Warm the page cache and the font cache first.
for _ in 1 2; do "$bare" >/dev/null 2>&1; "$form" >/dev/null 2>&1; done

: >"$work/wall"
: >"$work/peak"
for i in $(seq "$pairs"); do
    if (( i % 2 )); then
        b=$(run_wall "$bare"); f=$(run_wall "$form")
    else
        f=$(run_wall "$form"); b=$(run_wall "$bare")
    fi
    echo "$f $b" >>"$work/wall"
    if (( i % 2 )); then
        b=$(run_peak "$bare"); f=$(run_peak "$form")
    else
        f=$(run_peak "$form"); b=$(run_peak "$bare")
    fi
    echo "$f $b" >>"$work/peak"
done

instructions() { # instructions of the program's own process (not of the helpers it forks)
    local pid
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" "$1" >/dev/null 2>"$work/vg" &
    pid=$!
    wait "$pid" || true
    grep -m1 '^summary:' "$work/cg.$pid" | awk '{print $2}'
}
if command -v valgrind >/dev/null; then
    fi_=$(instructions "$form")
    bi_=$(instructions "$bare")
else
    fi_=""
    bi_=""
fi

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
form_wall=$(awk '{print $1}' "$work/wall" | median)
bare_wall=$(awk '{print $2}' "$work/wall" | median)
wall_ratio=$(awk '{print $1/$2}' "$work/wall" | median)
form_peak=$(awk '{print $1}' "$work/peak" | median)
bare_peak=$(awk '{print $2}' "$work/peak" | median)
peak_ratio=$(awk '{print $1/$2}' "$work/peak" | median)

status=0
verdict() { # ratio limit
    if awk -v r="$1" -v l="$2" 'BEGIN {exit !(r <= l)}'; then echo "ok"; else echo "OVER"; fi
}
printf '%s pairs on an Xvfb 1024x768 server (-noreset), medians\n' "$pairs"
printf 'wall time    order form %6.1f ms  bare %6.1f ms  ratio %.3f (limit 1.3) %s\n' \
    "$(awk -v v="$form_wall" 'BEGIN {print v/1000}')" "$(awk -v v="$bare_wall" 'BEGIN {print v/1000}')" \
    "$wall_ratio" "$(verdict "$wall_ratio" 1.3)"
printf 'peak memory  order form %6d KiB bare %6d KiB ratio %.3f (limit 1.3) %s\n' \
    "$form_peak" "$bare_peak" "$peak_ratio" "$(verdict "$peak_ratio" 1.3)"
if [ -n "$fi_" ]; then
    ir_ratio=$(awk -v a="$fi_" -v b="$bi_" 'BEGIN {print a/b}')
    printf 'instructions order form %d  bare %d  ratio %.3f (limit 1.8) %s\n' \
        "$fi_" "$bi_" "$ir_ratio" "$(verdict "$ir_ratio" 1.8)"
else
    echo "instructions: valgrind is not installed"
fi
for check in "$wall_ratio 1.3" "$peak_ratio 1.3" ${ir_ratio:+"$ir_ratio 1.8"}; do
    [ "$(verdict $check)" = ok ] || status=1
done
exit "$status"
