#!/usr/bin/env bash
# "Print ticket..." as a clerk reaches it, on the real program in a real X window on a private
# Xvfb server, on a machine without a print server (the dialog offers a PDF file alone): Ctrl+P on
# the order form opens the print dialog, and Escape (Cancel) closes it with nothing printed and
# nothing written; Ctrl+P again and Return save the ticket of the order opened, proposed in the
# orders folder as 6.25Jane Smith-ticket.pdf (after the order file opened), owner-only, with the
# three parts on its first sheet.
#
#   ticket.sh STEMLEDGER VERSION
set -euo pipefail
program="$(realpath "$1")"
version="$2"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768

find_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

cd "$work"
mkdir orders
# An order of Jane Smith's, opened from its file (kept outside the orders folder).
printf '%s\r\n' '6/25/2026' '2:05:09 PM' 'Jane Smith' '12 Elm St' 'Wheeling' 'WV' '26003' '304-555-0101' '' \
    '4111 1111 1111 1111' '09/27' '' '' '' '' '' '' ' 1 ' 'OptCAR3' 'Mary Jones' '3 Oak Ave' 'Wheeling' 'WV' \
    '26003' '' '' '3:00 PM' '6/26/2026' ' 0 ' '' '' '' '25' ' 0 ' '' '25.00' ' ***STARTING MULTI LISTING***' \
    'Red roses' '***END LIST1***' '25.00' '***END LIST2***' 'Love, Jane' '***END CARD***' '' \
    '***END OTHER DESCRIPTION***' '' '***END SPECIAL***' '' '***END DIRECTIONS***' >"$work/6.25Jane Smith.DAT"
cd orders
CUPS_SERVER="$work/no-cups.sock" "$program" "$work/6.25Jane Smith.DAT" &
app=$!

order="$(find_window "^PLX Stemledger Version ${version//./\\.}\$")"
[ -n "$order" ] || fail "the order form did not open"
wait_for 10 "the order form to be drawn" drawn "$order"
# The customer box (frame frmSEN at 1,0; the box at 54,24) in the client area below the menu bar.
bar=$(( $(xwininfo -id "$order" | awk '/^ *Height:/ {print $NF}') - 705 ))
xdotool mousemove --window "$order" 120 $(( bar + 33 )) click 1

xdotool key ctrl+p
dialog="$(find_window '^Print$')"
[ -n "$dialog" ] || fail "Ctrl+P on the order form opened no print dialog"
wait_for 10 "the print dialog to be drawn" drawn "$dialog"
xdotool key Escape
dialog_gone() {
    ! xdotool search --onlyvisible --name '^Print$' >/dev/null
}
wait_for 10 "Escape to close the print dialog" dialog_gone
[ -z "$(ls -A)" ] || fail "Cancel wrote: $(ls -A)"
kill -0 "$app" || fail "the program ended"

xdotool mousemove --window "$order" 120 $(( bar + 33 )) click 1
xdotool key ctrl+p
dialog="$(find_window '^Print$')"
[ -n "$dialog" ] || fail "Ctrl+P opened no print dialog the second time"
wait_for 10 "the print dialog to be drawn" drawn "$dialog"
xdotool key Return
# Named after the order file opened, whatever the day.
pdf="6.25Jane Smith-ticket.pdf"
for _ in $(seq 100); do
    [ -s "$pdf" ] && break
    sleep 0.1
done
[ -s "$pdf" ] || fail "no $pdf in the orders folder: $(ls -A)"
[ "$(stat -c %a "$pdf")" = 600 ] || fail "$pdf is not owner-only: $(stat -c %a "$pdf")"
text="$(pdftotext -layout -f 1 -l 1 "$pdf" -)"
for heading in "Work ticket" "Delivery slip" "Enclosure card"; do
    grep -q "$heading" <<<"$text" || fail "no \"$heading\" on the ticket"
done
echo "PASS"
