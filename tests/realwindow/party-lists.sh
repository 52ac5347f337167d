#!/usr/bin/env bash
# The list of earlier senders in the real window, on a private Xvfb server, driven with xdotool:
# in a folder with an earlier order of Smith, "Smi", Down and Return in the customer box fill the
# sender block from that order (never the card number); Escape leaves what was typed; typing and
# clicking into the next box chooses nothing. What the form then holds is read back from the
# order file "Proccess order" writes.
#
#   party-lists.sh STEMLEDGER VERSION
set -euo pipefail

program="$(realpath "$1")"
version="$2"
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
export HOME="$work"
mkdir "$work/orders"
cd "$work/orders"
# An earlier order of John Smith, with a card number the list must never bring over.
printf '%s\r\n' '6/24/2026' '10:00:00 AM' 'John Smith' '12 Oak St' 'Charleston' 'WV' '25301' '304-555-0100' \
    '304-555-0900' '4111 1111 1111 1111' '09/27' '' '' '' '' '' '' ' 1 ' 'OptCAR3' 'Mary Smith' \
    '9 Elm St' 'Elkins' 'WV' '26241' '304-636-1234' '' '3:00 PM' '6/25/2026' ' 0 ' '' '' '' '0' \
    ' 0 ' '' '45.00' ' ***STARTING MULTI LISTING***' 'Dozen red roses' '***END LIST1***' '45.00' \
    '***END LIST2***' 'Happy birthday' '***END CARD***' '' '***END OTHER DESCRIPTION***' '' \
    '***END SPECIAL***' 'Blue door' '***END DIRECTIONS***' >6.24Smith.DAT

form() {
    timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1
}
click_at() { # window x y
    xdotool mousemove --window "$1" "$2" $(( bar + $3 )) click 1
}
saved() { # file
    for _ in $(seq 100); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Line n (from 1) of an order file, without its CR.
line() { # file n
    sed -n "${2}p" "$1" | tr -d '\r'
}
today="$(date +%-m.%-d)"

"$program" --orders-folder "$work/orders" 2>"$work/stderr" &
app=$!
id=$(form) || fail "no order form ($(cat "$work/stderr"))"
bar=$(( ($(xwininfo -id "$id" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
wait_for 10 "the order form to be drawn" drawn "$id"
# The status bar, below the client area, says "Down: 1 earlier sender" once what is typed matches.
status="568x${bar}+0+$(( bar + 705 ))"
quiet=$(look "$id" "$status")
offered() {
    drawn "$id" "$status" "$quiet"
}
# The folder is read after the first paint: "Smi" is typed again until the index has John Smith.
indexed() {
    xdotool key --delay 10 BackSpace BackSpace BackSpace
    xdotool type --delay 30 Smi
    wait_for 10 "the status bar after typing" drawn "$id" "$status"
    offered
}
# The list of the offers, a window of its own, opens and closes.
windows=$(shown_windows "$app")
list_open() {
    [ "$(shown_windows "$app")" -gt "$windows" ]
}
list_closed() {
    [ "$(shown_windows "$app")" -eq "$windows" ]
}
# A fresh form after "New order".
new_order() {
    local filled
    wait_for 10 "the saved order to be drawn" drawn "$id"
    filled=$(look "$id")
    xdotool key --window "$id" ctrl+n
    wait_for 10 "New order to empty the form" drawn "$id" "" "$filled"
}

# Down and Return choose the sender, never the card number.
click_at "$id" 171 33
wait_for 20 "the order index to offer John Smith" indexed
xdotool key Down
wait_for 10 "the list of earlier senders" list_open
xdotool key Return
wait_for 10 "the list to close" list_closed
click_at "$id" 502 432
saved "${today}John Smith.DAT" || fail "Down, Return: no order file ${today}John Smith.DAT ($(ls))"
file="${today}John Smith.DAT"
[ "$(line "$file" 4)" = "12 Oak St" ] || fail "address $(line "$file" 4)"
[ "$(line "$file" 8)" = "304-555-0100" ] || fail "home phone $(line "$file" 8)"
[ -z "$(line "$file" 10)" ] || fail "the card number was filled: $(line "$file" 10)"
[ -z "$(line "$file" 20)" ] || fail "the recipient was filled: $(line "$file" 20)"
echo "Smi, Down, Return: the sender block, no card number"

# Escape closes the list and keeps what was typed.
new_order
click_at "$id" 171 33
xdotool type --delay 30 Smi
wait_for 10 "the offer of John Smith" offered
xdotool key Down
wait_for 10 "the list of earlier senders" list_open
xdotool key Escape
wait_for 10 "the list to close" list_closed
click_at "$id" 502 432
saved "${today}Smi.DAT" || fail "Escape: no order file ${today}Smi.DAT"
[ -z "$(line "${today}Smi.DAT" 4)" ] || fail "Escape chose an entry"
echo "Escape: what was typed stays"

# Typed and clicked on: nothing chosen.
new_order
rm "${today}Smi.DAT"
click_at "$id" 171 33
xdotool type --delay 30 Smi
click_at "$id" 120 57
xdotool type --delay 30 'x'
click_at "$id" 502 432
saved "${today}Smi.DAT" || fail "no order file ${today}Smi.DAT"
[ "$(line "${today}Smi.DAT" 4)" = "x" ] || fail "typing and a click chose an entry: address $(line "${today}Smi.DAT" 4)"
echo "typed and clicked on: nothing chosen"

kill "$app"; wait "$app" 2>/dev/null || true
echo "PASS"
