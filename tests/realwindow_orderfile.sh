#!/usr/bin/env bash
# A clerk's press of "Proccess order" in the real program under Xvfb: the customer is typed into
# its box, the button is clicked, and the order file appears in the directory the program was
# started from, named from today's date, owner-only, with CR LF line ends.
# Usage: realwindow_orderfile.sh /path/to/stemledger
set -euo pipefail
program="$(realpath "$1")"

. "$(dirname "${BASH_SOURCE[0]}")/realwindow/xserver.sh"
start_xserver 1024x768
# The X server keeps its files in $work: the program starts in an empty folder of its own.
start="$work/start"
mkdir "$start"
cd "$start"

before="$(date +%-m.%-d)"
"$program" &
app=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^PLX Stemledger Version')"
window="${window%%$'\n'*}"

# Places within the client area, below the menu bar, from the form's layout: the customer box
# and the button.
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$window" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
xdotool mousemove --sync --window "$window" 171 $(( bar + 33 )) click 1
xdotool type --delay 30 Smith
xdotool mousemove --sync --window "$window" 502 $(( bar + 432 )) click 1
after="$(date +%-m.%-d)"

file=""
for _ in $(seq 100); do
    for name in "${before}Smith.DAT" "${after}Smith.DAT"; do
        [ -f "$name" ] && file="$name"
    done
    [ -n "$file" ] && break
    sleep 0.1
done
fail() { echo "FAIL: $*" >&2; ls -la "$start" >&2; exit 1; }
[ -n "$file" ] || fail "no order file ${before}Smith.DAT in the start directory"
[ "$(ls | wc -l)" = 1 ] || fail "more than the order file in the start directory"
[ "$(stat -c %a "$file")" = 600 ] || fail "mode $(stat -c %a "$file"), not 600"
[ "$(sed -n 3p "$file")" = $'Smith\r' ] || fail "line 3 is not the customer"
[ "$(sed -n 18p "$file")" = $'-1 \r' ] || fail "line 18 is not the unchosen contact type"
[ "$(sed -n 36p "$file")" = $' ***STARTING MULTI LISTING***\r' ] || fail "no start marker at line 36"
[ "$(grep -c $'\r$' "$file")" = "$(wc -l < "$file")" ] || fail "a line without CR LF"
tail -c 22 "$file" | cmp -s - <(printf '***END DIRECTIONS***\r\n') || fail "the file does not end with its last marker"
echo "PASS: $file"
