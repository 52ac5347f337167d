#!/usr/bin/env bash
# Takes the pictures in docs/ of the program as built in BUILD_DIR (default: build), on a private
# Xvfb screen of 1024x768: the order form as it opens (orderform.png), with a wire contact type
# picked (orderform-wire.png), the preview after "Load PLX" (preview.png), the first sheet of the
# ticket of a sample order, printed to a PDF file with "Print ticket..." (ticket.png), and the
# Deliveries window on a folder of the day's sample orders, two of them marked (deliveries.png),
# and the Reminders window on last year's birthdays of the coming fortnight (reminders.png).
#
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$top/build}/src/stemledger")"
docs="$top/docs"

. "$top/tests/realwindow/xserver.sh"
start_xserver 1024x768

# A sample order file: customer, recipient, delivery address, delivery time, contact type, items.
order() {
    local today
    today=$(date +%-m/%-d/%Y)
    printf '%s\r\n' "$today" "9:15:00 AM" "$1" "12 Main St" "Charleston" "WV" "25301" "304-555-0101" "" \
        "4111 1111 1111 1111" "09/27" "" "" "" "" "" "" " $5 " "OptCAR3" "$2" "$3" "Huntington" "WV" "25701" \
        "304-555-0199" "" "$4" "$today" " 0 " "" "7.50" "" "52.5" " 0 " "3.15" "$7" \
        " ***STARTING MULTI LISTING***" "$6" "***END LIST1***" "45.00" "***END LIST2***" "Happy birthday!" \
        "***END CARD***" "" "***END OTHER DESCRIPTION***" "Back door" "***END SPECIAL***" "Past the church" \
        "***END DIRECTIONS***"
}
mkdir "$work/orders" "$work/config"
order "Renee Dubois" "Mary Smith" "4 Oak Ave" "2:15 PM" 0 "Dozen red roses" "62.65" >"$work/orders/6.25Dubois.DAT"
order "Tom Baker" "Ann Baker" "9 Elm St" "10:30 AM" 1 "Spring basket" "48.10" >"$work/orders/6.25Baker.DAT"
order "Lee Cole" "Lee Cole" "" "noon" 0 "Corsage" "20.00" >"$work/orders/6.25Cole.DAT"
# Last year's birthdays, taken and delivered a year and some days before today: the reminders.
lastyear() {
    local on
    on=$(date -d "$1 days 1 year ago" +%-m/%-d/%Y)
    awk -v on="$on" 'NR == 1 || NR == 28 { $0 = on "\r" } 1'
}
order "Ann Hill" "Joe Hill" "3 Ash Ct" "11:00 AM" 1 "Spring basket" "48.10" | lastyear 3 \
    >"$work/orders/$(date -d "3 days 1 year ago" +%-m.%-d)Hill.DAT"
order "Sam Ortiz" "Rosa Ortiz" "8 Vine St" "4:00 PM" 1 "Dozen red roses" "62.65" | lastyear 9 \
    >"$work/orders/$(date -d "9 days 1 year ago" +%-m.%-d)Ortiz.DAT"
cd "$work"
XDG_CONFIG_HOME="$work/config" "$program" --orders-folder "$work/orders" &
app=$!
order=$(timeout 20 xdotool search --sync --onlyvisible --name '^PLX Stemledger Version ' | head -n1)
sleep 1
import -window root "$docs/orderform.png"

# Places in the order form's client area, below the menu bar: the contact type's edit field (Down
# picks the next entry, so three give "Wire in"), the customer and address boxes, "Print form".
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$order" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
xdotool mousemove --window "$order" 40 $(( bar + 165 )) click 1
sleep 0.3
xdotool key Down Down Down
xdotool mousemove --window "$order" 40 $(( bar + 165 )) click 1
sleep 0.5
import -window root "$docs/orderform-wire.png"

xdotool mousemove --window "$order" 120 $(( bar + 33 )) click 1
xdotool type --delay 30 'Jane Smith'
xdotool mousemove --window "$order" 120 $(( bar + 57 )) click 1
xdotool type --delay 30 '12 Elm St'
xdotool mousemove --window "$order" 502 $(( bar + 402 )) click 1
picture=$(timeout 20 xdotool search --sync --onlyvisible --name '^Picture$' | head -n1)
sleep 1
# "Load PLX", the first command on the preview's menu bar.
xdotool mousemove --window "$picture" 25 10 click 1
sleep 1
import -window root "$docs/preview.png"
kill "$app"
wait "$app" || true

# A sample order opened from its file, its ticket printed with Ctrl+P where no print server
# answers, so that the dialog proposes the PDF file in the orders folder and Return saves it.
mkdir "$work/ticket-orders"
cd "$work/ticket-orders"
printf '%s\r\n' '6/25/2026' '2:05:09 PM' 'Smith' '12 Main St' 'Wheeling' 'WV' '26003' '304-555-0101' \
    '304-555-0102' '4111 1111 1111 1111' '09/27' '' '' '' '' '' '' ' 1 ' 'OptCAR3' 'Mary Jones' \
    '4 Oak Ave' 'Wheeling' 'WV' '26003' '304-555-0199' '' '3:00 PM' '6/26/2026' ' 0 ' '' '7.50' '' '57.5' \
    ' 0 ' '3.45 TAX' '68.45' ' ***STARTING MULTI LISTING***' 'Dozen red roses' 'Glass vase' \
    'Birthday balloon' '***END LIST1***' '45.00' '12.50' '3.75' '***END LIST2***' \
    'Happy birthday, Mary!' 'With love from all of us,' 'Ann' '***END CARD***' '' '***END OTHER DESCRIPTION***' \
    'Leave with the neighbour if no one is home' '***END SPECIAL***' 'Blue house past the church' \
    '***END DIRECTIONS***' >6.25Smith.DAT
XDG_CONFIG_HOME="$work/config" CUPS_SERVER="$work/no-cups.sock" "$program" 6.25Smith.DAT &
app=$!
order=$(timeout 20 xdotool search --sync --onlyvisible --name '^PLX Stemledger Version ' | head -n1)
sleep 1
xdotool mousemove --window "$order" 120 $(( bar + 33 )) click 1
xdotool key ctrl+p
timeout 20 xdotool search --sync --onlyvisible --name '^Print$' >/dev/null
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
    ls ./*-ticket.pdf >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.5
pdftoppm -f 1 -l 1 -r 60 -png -singlefile ./*-ticket.pdf "$work/ticket"
cp "$work/ticket.png" "$docs/ticket.png"

# A second run for the Deliveries window, on the form as it opens, with the day's orders marked:
# one made and out with its driver, one made, the pickup as taken.
kill "$app"
wait "$app" || true
day=$(date +%Y-%m-%d)
zone=$(date +%:z)
printf '%s\t%s\t%s\n' "${day}T09:40:00$zone" made AB >"$work/orders/6.25Dubois.DAT.status"
printf '%s\t%s\t%s\n%s\t%s\t%s\t%s\n' "${day}T09:52:00$zone" made AB "${day}T10:05:00$zone" out AB JD \
    >"$work/orders/6.25Baker.DAT.status"
XDG_CONFIG_HOME="$work/config" "$program" --orders-folder "$work/orders" &
app=$!
order=$(timeout 20 xdotool search --sync --onlyvisible --name '^PLX Stemledger Version ' | head -n1)
sleep 1
xdotool key ctrl+d
deliveries=$(timeout 20 xdotool search --sync --onlyvisible --name '^Deliveries$' | head -n1)
sleep 1
# The second row current, so that its history shows under the table.
xdotool key alt+o alt+d Tab Tab Tab Tab Tab Tab Tab Tab Down Down
sleep 0.5
import -window "$deliveries" "$docs/deliveries.png"
xdotool windowfocus --sync "$order" key ctrl+r
reminders=$(timeout 20 xdotool search --sync --onlyvisible --name '^Reminders$' | head -n1)
sleep 1
import -window "$reminders" "$docs/reminders.png"
echo "docs/orderform.png, docs/orderform-wire.png, docs/preview.png, docs/ticket.png, docs/deliveries.png and"
echo "docs/reminders.png taken"
