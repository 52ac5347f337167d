#!/usr/bin/env bash
# Two counters on one orders folder, as two program instances in real windows with a window
# manager: the second counter's Deliveries window is open when the first marks an order "Made" by
# keyboard (Alt+M, the initials, Return); two seconds later the second prints the orders taken
# that day, and the sheet shows the mark. Both keep every line of the status file.
#
#   two-counters.sh STEMLEDGER VERSION
set -euo pipefail
program="$(realpath "$1")"
version="$2"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# window PID NAME: the visible window of that program instance and name.
window() {
    for _ in $(seq 200); do
        local id
        id="$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1 || true)"
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}
active() {
    xdotool getactivewindow 2>/dev/null || true
}
activate() { # WINDOW
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    for _ in $(seq 50); do
        [ "$(active)" = "$1" ] && return
        sleep 0.1
    done
    fail "window $1 did not come forward"
}

cd "$work"
mkdir orders
today="$(date +%-m/%-d/%Y)"
order() { # CUSTOMER ADDRESS
    printf '%s\r\n' "$today" '9:00:00 AM' "$1" '12 Elm St' 'Wheeling' 'WV' '26003' '304-555-0101' '' \
        '' '' '' '' '' '' '' '' ' 0 ' 'OptCAR3' "$1 Jr" "$2" 'Wheeling' 'WV' \
        '26003' '' '' '3:00 PM' "$today" ' 0 ' '' '' '' '25' ' 0 ' '' '25.00' ' ***STARTING MULTI LISTING***' \
        'Red roses' '***END LIST1***' '25.00' '***END LIST2***' 'Love' '***END CARD***' '' \
        '***END OTHER DESCRIPTION***' '' '***END SPECIAL***' '' '***END DIRECTIONS***' >"orders/$1.DAT"
}
order Adams '4 Oak Ave'
order Baker '9 Elm St'

form_name="^PLX Stemledger Version ${version//./\\.}\$"
CUPS_SERVER="$work/no-cups.sock" XDG_CONFIG_HOME="$work/config-first" "$program" --orders-folder "$work/orders" &
first=$!
app="$first"
CUPS_SERVER="$work/no-cups.sock" XDG_CONFIG_HOME="$work/config-second" "$program" --orders-folder "$work/orders" &
second=$!
trap 'kill "$second" 2>/dev/null || true; cleanup' EXIT

second_form="$(window "$second" "$form_name")"
[ -n "$second_form" ] || fail "the second counter's order form did not open"
sleep 1
activate "$second_form"
xdotool key ctrl+d
second_deliveries="$(window "$second" '^Deliveries$')"
[ -n "$second_deliveries" ] || fail "the second counter's Ctrl+D opened no Deliveries window"
activate "$second_deliveries"
xdotool key alt+o

first_form="$(window "$first" "$form_name")"
[ -n "$first_form" ] || fail "the first counter's order form did not open"
activate "$first_form"
xdotool key ctrl+d
first_deliveries="$(window "$first" '^Deliveries$')"
[ -n "$first_deliveries" ] || fail "the first counter's Ctrl+D opened no Deliveries window"
activate "$first_deliveries"
sleep 0.5
# The first row (Adams, by its file's name) is the current one.
xdotool key alt+m
dialog="$(window "$first" '^Made$')"
[ -n "$dialog" ] || fail "Alt+M opened no dialog"
activate "$dialog"
xdotool type --delay 30 'AB'
xdotool key Return
for _ in $(seq 50); do
    grep -q "	made	AB" orders/Adams.DAT.status 2>/dev/null && break
    sleep 0.1
done
grep -q "	made	AB" orders/Adams.DAT.status 2>/dev/null || fail "no mark in $(ls -A orders)"

sleep 2
activate "$second_deliveries"
xdotool key ctrl+p
[ -n "$(window "$second" '^Print$')" ] || fail "Ctrl+P opened no print dialog"
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
    compgen -G 'orders/Orders taken *.pdf' >/dev/null && break
    sleep 0.1
done
compgen -G 'orders/Orders taken *.pdf' >/dev/null || fail "no orders list saved: $(ls -A orders)"
sleep 0.5
text="$(pdftotext -layout orders/Orders\ taken\ *.pdf -)"
grep -Eq 'Adams .*Made [0-9:]+ [AP]M AB' <<<"$text" || fail "the second counter's sheet does not show the mark: $text"
grep -Eq 'Baker .*Taken' <<<"$text" || fail "the second counter's sheet shows Baker other than taken: $text"
[ "$(wc -l <orders/Adams.DAT.status)" = 1 ] || fail "the status file holds: $(cat orders/Adams.DAT.status)"
echo "PASS"
