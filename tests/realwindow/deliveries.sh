#!/usr/bin/env bash
# The Deliveries window as a clerk uses it by keyboard, on the real program in a real X window with
# a window manager (openbox) on an 800x601 screen, the smallest the order form takes, without a
# print server (the print dialog offers a PDF file alone): Ctrl+D opens it on the screen, framed,
# with the keys in it; five times over, Ctrl+P and Return save the route sheet, with no box, and the
# keys are back in the Deliveries window each time; Escape closes it.
#
#   deliveries.sh STEMLEDGER VERSION
set -euo pipefail
program="$(realpath "$1")"
version="$2"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 800x601
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

find_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
active_name() {
    xdotool getactivewindow getwindowname 2>/dev/null || true
}
active() { # NAME
    [ "$(active_name)" = "$1" ]
}

cd "$work"
mkdir orders
today="$(date +%-m/%-d/%Y)"
# order CUSTOMER ADDRESS CONTACT: an order taken and delivered today.
order() {
    printf '%s\r\n' "$today" '9:00:00 AM' "$1" '12 Elm St' 'Wheeling' 'WV' '26003' '304-555-0101' '' \
        '' '' '' 'Mile High Flowers' 'Denver' '' '' '' " $3 " 'OptCAR3' "$1 Jr" "$2" 'Wheeling' 'WV' \
        '26003' '' '' '3:00 PM' "$today" ' 0 ' '' '' '' '25' ' 0 ' '' '25.00' ' ***STARTING MULTI LISTING***' \
        'Red roses' '***END LIST1***' '25.00' '***END LIST2***' 'Love' '***END CARD***' '' \
        '***END OTHER DESCRIPTION***' '' '***END SPECIAL***' '' '***END DIRECTIONS***' >"orders/$1.DAT"
}
order Adams '4 Oak Ave' 0
order Baker '9 Elm St' 1
order Wade '77 Larimer St' 3
CUPS_SERVER="$work/no-cups.sock" "$program" --orders-folder "$work/orders" &
app=$!

form="$(find_window "^PLX Stemledger Version ${version//./\\.}\$")"
[ -n "$form" ] || fail "the order form did not open"
wait_for 10 "the order form to be drawn" drawn "$form"
xdotool windowactivate --sync "$form"
xdotool key ctrl+d
deliveries="$(find_window '^Deliveries$')"
[ -n "$deliveries" ] || fail "Ctrl+D opened no Deliveries window"
for _ in $(seq 50); do
    [ "$(active_name)" = Deliveries ] && break
    sleep 0.1
done
[ "$(active_name)" = Deliveries ] || fail "the keys are in \"$(active_name)\", not in the Deliveries window"

# Whole on the screen, frame and all.
read -r x y w h < <(xwininfo -id "$deliveries" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
read -r left right top bottom < <(xprop -id "$deliveries" _NET_FRAME_EXTENTS | awk -F'= ' '{ gsub(",", ""); print $2 }')
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 800 ] && [ $((y + h + bottom)) -le 601 ] \
    || fail "the Deliveries window stands at $x,$y ${w}x$h (frame $left $right $top $bottom), off the 800x601 screen"

for round in 1 2 3 4 5; do
    rm -f orders/*.pdf
    xdotool key ctrl+p
    dialog="$(find_window '^Print$')"
    [ -n "$dialog" ] || fail "round $round: Ctrl+P opened no print dialog"
    wait_for 10 "round $round: the keys in the print dialog" active Print
    xdotool key Return
    for _ in $(seq 100); do
        compgen -G 'orders/Route sheet *.pdf' >/dev/null && break
        sleep 0.1
    done
    compgen -G 'orders/Route sheet *.pdf' >/dev/null || fail "round $round: no route sheet saved: $(ls -A orders)"
    wait_for 10 "round $round: the keys back in the Deliveries window after printing" active Deliveries
    xdotool search --onlyvisible --name '^PLX Stemledger$' >/dev/null && fail "round $round: a message box came up"
    [ "$(active_name)" = Deliveries ] || fail "round $round: the keys went to \"$(active_name)\" after printing"
done
text="$(pdftotext -layout orders/Route\ sheet\ *.pdf -)"
grep -q '2 stops' <<<"$text" || fail "the route sheet does not have 2 stops: $text"
grep -q 'Larimer' <<<"$text" && fail "the wired-out order is a stop on the route sheet"

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Deliveries$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Deliveries$' >/dev/null && fail "Escape left the Deliveries window open"
kill -0 "$app" || fail "the program ended"
echo "PASS"
