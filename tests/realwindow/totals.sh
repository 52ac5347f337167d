#!/usr/bin/env bash
# An order keyed, corrected and totalled in a real window, and two counters on one orders folder
# computing the same total, on a private Xvfb server driven with xdotool. Counter A sets the
# shop's tax rate through File > Shop settings... with the keyboard alone while counter B is
# already open; at B the clerk keys item, Tab, price, Return twice, selects the first row,
# presses Delete and Recalculate: B's saved order holds the one item left, its subtotal, and
# the total at A's rate.
#
#   totals.sh STEMLEDGER VERSION
set -euo pipefail

program="$(realpath "$1")"
version="$2"
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
export HOME="$work"
mkdir "$work/orders"
cd "$work/orders"

form_of() { # pid
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --pid "$1" --name "^PLX Stemledger Version ${version//./\\.}\$" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# A place in the client area, below the menu bar (no --sync: see open-order.sh).
click_at() { # window x y
    xdotool mousemove --window "$1" "$2" $(( bar + $3 )) click 1
}
waitfor() { # file
    for _ in $(seq 100); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# The order file's line that follows the line holding exactly $2.
after() { # file line
    tr -d '\r' <"$1" | awk -v want="$2" 'found { print; exit } $0 == want { found = 1 }'
}

"$program" 2>"$work/stderr-b" &
counter_b=$!
b=$(form_of "$counter_b") || fail "no order form at counter B ($(cat "$work/stderr-b"))"
"$program" 2>"$work/stderr-a" &
app=$!
a=$(form_of "$app") || fail "no order form at counter A ($(cat "$work/stderr-a"))"
bar=$(( ($(xwininfo -id "$a" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
# Side by side, as no window manager places them.
xdotool windowmove --sync "$b" 0 0
xdotool windowmove --sync "$a" 450 0
wait_for 10 "counter B's form to be drawn" drawn "$b"
wait_for 10 "counter A's form to be drawn" drawn "$a"

# Counter A: File (Alt+F), Shop settings... (S); the shop's name, Tab to the tax rate, Return.
click_at "$a" 171 33
windows=$(shown_windows "$app")
menu_open() {
    [ "$(shown_windows "$app")" -gt "$windows" ]
}
xdotool key alt+f
wait_for 10 "the File menu" menu_open
xdotool key s
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Shop settings$' | head -n1) || fail "no Shop settings dialog"
wait_for 10 "the Shop settings dialog to be drawn" drawn "$dialog"
xdotool type --delay 20 'Fleur de Lis'
xdotool key Tab Tab Tab ctrl+a
xdotool type --delay 20 '0.0725'
xdotool key Return
settings="$work/orders/Stemledger shop settings.ini"
waitfor "$settings" || fail "the shop settings were not saved"
grep -qx $'Rate=0.0725\r' "$settings" || fail "the settings file holds no rate of 0.0725: $(cat "$settings")"
kill "$app"; wait "$app" 2>/dev/null || true
app=$counter_b

# Counter B, opened before the settings were saved.
click_at "$b" 171 33
xdotool type --delay 20 Smith
click_at "$b" 124 335
xdotool type --delay 20 'Roses, dozen'
xdotool key Tab
xdotool type --delay 20 '45.00'
xdotool key Return
xdotool type --delay 20 'Lilies'
xdotool key Tab
xdotool type --delay 20 '12.50'
xdotool key Return
wait_for 10 "the two items in the lists" drawn "$b"
# The first row of the descriptions (List1 at 7,236), then Delete.
click_at "$b" 60 244
xdotool key Delete
wait_for 10 "Delete to remove the item" drawn "$b"
click_at "$b" 502 372
wait_for 10 "Recalculate to write the total" drawn "$b"
import -window root "$work/totals.png" 2>/dev/null || true
click_at "$b" 502 432
name="$(date +%-m.%-d)Smith.DAT"
waitfor "$name" || fail "no order file $name"

items=$(after "$name" " ***STARTING MULTI LISTING***")
[ "$items" = "Lilies" ] || fail "the item list holds \"$items\" first, not Lilies:
$(tr -d '\r' <"$name")"
grep -qx $'Roses, dozen\r' "$name" && fail "the removed item is still in the order:
$(tr -d '\r' <"$name")"
tr -d '\r' <"$name" | grep -qx '12.5' || fail "no subtotal of 12.5 in the order:
$(tr -d '\r' <"$name")"
# 12.50 and 7.25 % tax (0.90625), rounded half away from zero: 13.41.
tr -d '\r' <"$name" | grep -qx '13.41' || fail "no total of 13.41 at counter A's rate in the order:
$(tr -d '\r' <"$name")"
tr -d '\r' <"$name" | grep -qx '.0725 TAX' || fail "no tax label .0725 TAX in the order:
$(tr -d '\r' <"$name")"
echo "PASS: keyed, an item deleted and totalled from the keyboard at counter B with counter A's rate: Lilies, 12.5, 13.41"
