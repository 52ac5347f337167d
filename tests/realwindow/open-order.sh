#!/usr/bin/env bash
# An order saved, the form emptied with "New order", the order opened again through the real file
# dialog ("Open order...", the file name typed and Return) and saved again: the same bytes. Then
# the same file named on the command line. On a private Xvfb server, driven with xdotool.
#
#   open-order.sh STEMLEDGER VERSION
set -euo pipefail

program="$(realpath "$1")"
version="$2"
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
export HOME="$work"
mkdir "$work/orders"
cd "$work/orders"

form() {
    timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1
}
# The customer box and "Proccess order" in the client area, below the menu bar. No --sync: it
# waits for the pointer to move, which it never does when it is already there (a second click on
# "Proccess order" waited 15 s); the server carries out the move before the click either way.
click_at() { # window x y
    xdotool mousemove --window "$1" "$2" $(( bar + $3 )) click 1
}
# A file's modification time to the nanosecond, inode and size: every save changes it.
stamp() {
    stat -c '%.9Y %i %s' "$1"
}
saved() { # file [stamp before the save]
    for _ in $(seq 100); do
        [ -f "$1" ] && [ "$(stamp "$1")" != "${2:-}" ] && return 0
        sleep 0.1
    done
    return 1
}

"$program" 2>"$work/stderr" &
app=$!
id=$(form) || fail "no order form ($(cat "$work/stderr"))"
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$id" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
wait_for 10 "the order form to be drawn" drawn "$id"
click_at "$id" 171 33
xdotool type --delay 20 Smith
click_at "$id" 120 57
xdotool type --delay 20 '12 Elm St'
click_at "$id" 502 432
name="$(date +%-m.%-d)Smith.DAT"
saved "$name" || fail "no order file $name"
cp "$name" "$work/first.DAT"

# Written, so "New order" asks nothing; the form is empty again.
wait_for 10 "the saved order to be drawn" drawn "$id"
filled=$(look "$id")
xdotool key --window "$id" ctrl+n
wait_for 10 "New order to empty the form" drawn "$id" "" "$filled"
click_at "$id" 502 432
saved "$(date +%-m.%-d).DAT" || fail "New order did not empty the customer box"

# Open order... through the real dialog; the file name box has the focus.
xdotool key --window "$id" ctrl+o
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open order$' | head -n1) || fail "no file dialog"
wait_for 10 "the file dialog to be drawn" drawn "$dialog"
empty=$(look "$id")
xdotool type --delay 20 "$name"
xdotool key Return
dialog_gone() {
    ! xdotool search --onlyvisible --name '^Open order$' >/dev/null 2>&1
}
wait_for 10 "the file dialog to close" dialog_gone
wait_for 10 "the opened order on the form" drawn "$id" "" "$empty"
before="$(stamp "$name")"
click_at "$id" 502 432
saved "$name" "$before" || fail "the opened order was not saved again"
cmp "$work/first.DAT" "$name" || fail "the order saved after opening differs from the one opened"
kill "$app"; wait "$app" 2>/dev/null || true

# The same order named on the command line.
rm "$name"
"$program" "$work/first.DAT" 2>"$work/stderr" &
app=$!
id=$(form) || fail "no order form ($(cat "$work/stderr"))"
wait_for 10 "the order form to be drawn" drawn "$id"
click_at "$id" 502 432
saved "$name" || fail "the order opened from the command line was not saved"
cmp "$work/first.DAT" "$name" || fail "the order opened from the command line saved other bytes"
echo "PASS: saved, opened through the file dialog and from the command line, saved again: the same bytes"
