#!/usr/bin/env bash
# The item lists in a real window, as a clerk uses them, on a private Xvfb server: twelve items
# added with the mouse and the keyboard, then the wheel turned over the price list. Both lists
# must have scrolled, and still show each description beside its price. To see that in the
# picture, each description is typed like its price ("3.15" for 3.15): the lists' left edges then
# look alike exactly when their rows stand side by side. Leaves screenshots in OUTDIR.
#
#   item-lists.sh STEMLEDGER OUTDIR VERSION
set -euo pipefail

program="$(realpath "$1")"
outdir="$(realpath -m "$2")"
version="$3"
mkdir -p "$outdir"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768

cd "$work"
"$program" 2>"$work/stderr" &
app=$!
id=$(timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1) \
    || fail "no order form ($(cat "$work/stderr"))"
wait_for 10 "the order form to be drawn" drawn "$id"

# In the window: the item and price boxes and "add to list" (frame frmORD at 1,218), and inside
# the frames of the two lists (List1 at 7,236 and List2 at 313,236, 69 pixels high) a strip at
# their left edges, which the price list's scroll bar does not reach.
# All in the client area, below the menu bar.
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$id" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
descriptions="26x63+10+$(( bar + 239 ))"
prices="26x63+316+$(( bar + 239 ))"
# Side by side: the strips at the two lists' left edges show the same.
side_by_side() {
    [ "$(look "$id" "$descriptions")" = "$(look "$id" "$prices")" ]
}
empty=$(look "$id" "$prices")
for n in $(seq 1 12); do
    price="$n.$(( n * 5 % 100 ))"
    xdotool mousemove --window "$id" 124 $(( bar + 335 )) click 1
    xdotool type --delay 20 "$price"
    xdotool mousemove --window "$id" 286 $(( bar + 335 )) click 1
    xdotool type --delay 20 "$price"
    xdotool mousemove --window "$id" 133 $(( bar + 359 )) click 1
done
wait_for 10 "the items in the lists" drawn "$id" "$prices" "$empty"
wait_for 10 "the lists' rows to stand side by side" side_by_side

read -r wx wy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
wy=$(( wy + bar ))
strips() { # screenshot -> descriptions.png and prices.png beside it
    convert "$1" -crop "26x63+$(( wx + 10 ))+$(( wy + 239 ))" +repage "${1%.png}-descriptions.png"
    convert "$1" -crop "26x63+$(( wx + 316 ))+$(( wy + 239 ))" +repage "${1%.png}-prices.png"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

import -window root "$outdir/itemlists-before-wheel.png"
strips "$outdir/itemlists-before-wheel.png"
[ "$(differing "$outdir/itemlists-before-wheel-descriptions.png" "$outdir/itemlists-before-wheel-prices.png")" = 0 ] \
    || fail "before scrolling, the lists' rows do not stand side by side"

# One turn of the wheel, over the price list.
unturned=$(look "$id" "$prices")
xdotool mousemove --window "$id" 330 $(( bar + 270 )) click 5
wait_for 10 "the price list to scroll" drawn "$id" "$prices" "$unturned"
wait_for 10 "the description list to scroll" drawn "$id" "$descriptions"
import -window root "$outdir/itemlists-after-wheel.png"
strips "$outdir/itemlists-after-wheel.png"

moved=$(differing "$outdir/itemlists-before-wheel-descriptions.png" "$outdir/itemlists-after-wheel-descriptions.png")
[ "$moved" != 0 ] || fail "the description list did not scroll with the price list"
[ "$(differing "$outdir/itemlists-before-wheel-prices.png" "$outdir/itemlists-after-wheel-prices.png")" != 0 ] \
    || fail "the wheel did not scroll the price list"
apart=$(differing "$outdir/itemlists-after-wheel-descriptions.png" "$outdir/itemlists-after-wheel-prices.png")
[ "$apart" = 0 ] || fail "after the wheel the lists' rows no longer stand side by side ($apart pixels differ)"
echo "PASS: the wheel over the price list scrolled both lists alike; screenshots in $outdir"
