#!/usr/bin/env bash
# Takes the pictures in docs/ of the program as built in BUILD_DIR (default: build), on a private
# Xvfb screen of 1024x768: the order form as it opens (orderform.png), with a wire contact type
# picked (orderform-wire.png), and the preview after "Load PLX" (preview.png).
#
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$top/build}/src/stemledger")"
docs="$top/docs"

. "$top/tests/realwindow/xserver.sh"
start_xserver 1024x768

cd "$work"
"$program" &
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
echo "docs/orderform.png, docs/orderform-wire.png and docs/preview.png taken"
