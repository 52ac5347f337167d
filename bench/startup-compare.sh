#!/usr/bin/env bash
# Compares the start-up of the order form with two yardsticks of the form's size (568 x 705): a
# bare window, and a window holding one label and one line edit, which like the form loads a font
# and draws text. All three are probes built the same way, on a private Xvfb server: wall time and
# peak memory over rounds that run each probe once, in an order that rotates from round to round,
# and instructions under callgrind. Prints the medians, the median of the ratios within each round,
# and whether each target is met; the exit status is 1 when a target is missed.
#
#   bench/startup-compare.sh [build-dir] [rounds]      (defaults: build, 25)
#
# What a run measures: from the start of the process to its first paint being on the X server.
# Every probe links firstpaintquit.cpp, which ends the process with _exit(0) at that point, so a
# probe's whole run is that time, with no shutdown in it (the shutdown of a bare window reads the
# font configuration, about 9 ms, which made the yardstick look slower than it is). The point is
# found thus: the paint event of the top-level window starts the pass that paints the children and
# flushes the backing store to the server; a call queued from that event runs once the pass is over
# and makes one round trip to the server, which answers only after carrying out every request sent
# before, the window's image among them. That it is enough was checked by stopping the probes there
# (SIGSTOP) and taking a screenshot of the server: the whole form, label window and bare window
# were on it, whereas stopping at the paint event itself left the screen black. The time still holds
# the fork and exec before and the kernel's unmapping of the process after (2 to 3 ms, a little more
# for the form), for every probe alike.
# Peak memory is /usr/bin/time's %M of separate runs of the same kind; instructions are callgrind's
# count for the probe's own process (all its threads, none of the processes it starts).
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
rounds="${2:-25}"
names=(form label bare)
declare -A probe=(
    [form]="$build/bench/startup_orderform"
    [label]="$build/bench/startup_labelwindow"
    [bare]="$build/bench/startup_bare"
)
for p in "${probe[@]}"; do
    [ -x "$p" ] || { echo "missing $p: build the project first" >&2; exit 2; }
done
"$top/scripts/setup.sh" startup

. "$top/tests/realwindow/xserver.sh"
# A failure to measure is not a missed target.
fail() {
    echo "$*" >&2
    exit 2
}
start_xserver 1024x768

failed() {
    echo "$1 ended with status $2 instead of at its first paint" >&2
    exit 2
}
run_wall() { # prints the wall time of one run in microseconds
    local start end status=0
    start=$EPOCHREALTIME
    "$1" >/dev/null 2>&1 || status=$?
    end=$EPOCHREALTIME
    ((status == 0)) || failed "$1" "$status"
    echo $((${end/./} - ${start/./}))
}
run_peak() { # prints the peak resident memory of one run in KiB
    local status=0
    /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1 || status=$?
    ((status == 0)) || failed "$1" "$status"
    tail -n1 "$work/rss"
}

# Warm the page cache and the font cache first; a probe that never paints is stopped here.
for _ in 1 2; do
    for n in "${names[@]}"; do
        status=0
        timeout 60 "${probe[$n]}" >/dev/null 2>&1 || status=$?
        ((status == 0)) || failed "${probe[$n]}" "$status"
    done
done

# One line per round in each file: the figures of form, label and bare, in that order.
: >"$work/wall"
: >"$work/peak"
for ((i = 0; i < rounds; i++)); do
    for measure in wall peak; do
        declare -A got=()
        for ((k = 0; k < ${#names[@]}; k++)); do
            n=${names[(i + k) % ${#names[@]}]}
            got[$n]=$(run_$measure "${probe[$n]}")
        done
        echo "${got[form]} ${got[label]} ${got[bare]}" >>"$work/$measure"
        unset got
    done
done

instructions() { # instructions of the probe's own process
    local pid
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" "$1" >/dev/null 2>"$work/vg" &
    pid=$!
    wait "$pid" || failed "valgrind $1" "$?"
    grep -m1 '^summary:' "$work/cg.$pid" | awk '{print $2}'
}
declare -A ir=()
if command -v valgrind >/dev/null; then
    for n in "${names[@]}"; do
        ir[$n]=$(instructions "${probe[$n]}")
    done
fi

median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
column() { # file column: the median of that column (1 form, 2 label, 3 bare)
    awk -v c="$2" '{print $c}' "$work/$1" | median
}
ratio() { # file numerator-column denominator-column: the median of the ratios within the rounds
    awk -v a="$2" -v b="$3" '{print $a/$b}' "$work/$1" | median
}
verdict() { # ratio limit
    if awk -v r="$1" -v l="$2" 'BEGIN {exit !(r <= l)}'; then echo "met"; else echo "MISSED"; fi
}

wall_label=$(ratio wall 1 2)
wall_bare=$(ratio wall 1 3)
peak_bare=$(ratio peak 1 3)
peak_label=$(ratio peak 1 2)

printf '%s rounds on a private Xvfb 1024x768 server (-noreset), each probe timed to its first paint\n' "$rounds"
printf '%-14s %14s %14s %14s\n' "medians" "order form" "label+edit" "bare window"
printf '%-14s %11.1f ms %11.1f ms %11.1f ms\n' "wall time" \
    "$(column wall 1 | awk '{print $1/1000}')" "$(column wall 2 | awk '{print $1/1000}')" \
    "$(column wall 3 | awk '{print $1/1000}')"
printf '%-14s %10.0f KiB %10.0f KiB %10.0f KiB\n' "peak memory" "$(column peak 1)" "$(column peak 2)" "$(column peak 3)"
if [ ${#ir[@]} -gt 0 ]; then
    printf '%-14s %14d %14d %14d\n' "instructions" "${ir[form]}" "${ir[label]}" "${ir[bare]}"
else
    echo "instructions   valgrind is not installed"
fi
echo "median of the ratios within the rounds (order form / yardstick)"
printf 'wall time    / label+edit  %.3f  target <= 1.3: %s; aim <= 1.15: %s\n' \
    "$wall_label" "$(verdict "$wall_label" 1.3)" "$(verdict "$wall_label" 1.15)"
printf 'wall time    / bare        %.3f\n' "$wall_bare"
printf 'peak memory  / bare        %.3f  target <= 1.3: %s\n' "$peak_bare" "$(verdict "$peak_bare" 1.3)"
printf 'peak memory  / label+edit  %.3f\n' "$peak_label"
if [ ${#ir[@]} -gt 0 ]; then
    printf 'instructions / label+edit  %.3f\n' "$(awk -v a="${ir[form]}" -v b="${ir[label]}" 'BEGIN {print a/b}')"
    printf 'instructions / bare        %.3f\n' "$(awk -v a="${ir[form]}" -v b="${ir[bare]}" 'BEGIN {print a/b}')"
fi

status=0
[ "$(verdict "$wall_label" 1.3)" = met ] || status=1
[ "$(verdict "$peak_bare" 1.3)" = met ] || status=1
exit "$status"
