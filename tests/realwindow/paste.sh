#!/usr/bin/env bash
# Pasting while nothing on the X server owns the clipboard or the primary selection, as before
# anything was copied or after the program that copied has closed (a fresh Xvfb server owns
# neither): Ctrl+V, Shift+Insert and a middle click into the two multi-line boxes, a single-line
# box and the contact type's edit field of the real program. The program must go on, and the
# boxes the order file holds keep what the clerk typed, as the file then written by "Proccess
# order" shows.
#
#   paste.sh STEMLEDGER VERSION
set -euo pipefail

program="$(realpath "$1")"
version="$2"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768

cd "$work"
"$program" 2>"$work/stderr" &
app=$!
id=$(timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1) \
    || fail "no order form ($(cat "$work/stderr"))"
wait_for 10 "the order form to be drawn" drawn "$id"

running() { # not ended, nor ended and not yet reaped
    local stat
    stat="$(cat "/proc/$app/stat" 2>/dev/null)" && [[ ${stat##*) } != Z* ]]
}
# Places are within the client area, below the menu bar.
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$id" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
ended_or_drawn() {
    ! running || drawn "$id"
}
# Clicks into the box at X,Y of the client area, types TEXT and pastes the three ways.
paste_into() { # NAME X Y TEXT
    xdotool mousemove --sync --window "$id" "$2" $(( bar + $3 )) click 1
    xdotool type --delay 20 "$4"
    xdotool key ctrl+v
    xdotool key shift+Insert
    xdotool click 2
    # Until the form shows what the keys and the pastes did, or the program has ended.
    wait_for 10 "the form to show what was typed into $1" ended_or_drawn
    if ! running; then
        status=0
        wait "$app" || status=$?
        app=""
        fail "the program ended (exit status $status) on pasting into $1:
$(tail -n 5 "$work/stderr")"
    fi
}

# Places within the client area, from the form's layout: the customer box, the contact type's
# edit field, the enclosure card, the "Other" option and the description box it shows, and
# "Proccess order".
paste_into "the customer box" 171 33 Smith
paste_into "the contact type" 40 165 Florist
paste_into "the enclosure card" 184 463 "Happy day"
xdotool key Return
xdotool type --delay 20 "love Ann"
xdotool mousemove --sync --window "$id" 170 $(( bar + 415 )) click 1
paste_into "the other description" 301 415 Retirement
xdotool mousemove --sync --window "$id" 502 $(( bar + 432 )) click 1

file=""
for _ in $(seq 100); do
    file="$(ls ./*Smith.DAT 2>/dev/null | head -n1)" && [ -n "$file" ] && break
    sleep 0.1
done
[ -n "$file" ] || fail "no order file for Smith: the program did not take the click on \"Proccess order\""
section() { # START END: the lines between the two marker lines, without their CR
    sed -n "/^$1\r\$/,/^$2\r\$/p" "$file" | sed '1d;$d' | tr -d '\r'
}
[ "$(sed -n 3p "$file")" = $'Smith\r' ] || fail "the customer is $(sed -n 3p "$file" | cat -A), not Smith"
[ "$(section '\*\*\*END LIST2\*\*\*' '\*\*\*END CARD\*\*\*')" = $'Happy day\nlove Ann' ] \
    || fail "the enclosure card is \"$(section '\*\*\*END LIST2\*\*\*' '\*\*\*END CARD\*\*\*')\""
[ "$(section '\*\*\*END CARD\*\*\*' '\*\*\*END OTHER DESCRIPTION\*\*\*')" = Retirement ] \
    || fail "the other description is \"$(section '\*\*\*END CARD\*\*\*' '\*\*\*END OTHER DESCRIPTION\*\*\*')\""
echo "PASS: Ctrl+V, Shift+Insert and a middle click with no clipboard owner left every box as typed ($file)"
