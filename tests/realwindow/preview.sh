#!/usr/bin/env bash
# The preview as a clerk sees it, on the real program in a real X window on a private Xvfb server:
# "Print form" opens a window titled "Picture", whose client area below the menu bar is 425 x 682
# pixels; after "Load PLX" its page shows the printed order. Screenshots stay in the given
# directory (preview-opened.png, preview-after-loadplx.png).
#
#   preview.sh STEMLEDGER SHOTS_DIR VERSION
set -euo pipefail
program="$(realpath "$1")"
shots="$(realpath -m "$2")"
version="$3"
mkdir -p "$shots"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768

find_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# The page (below the menu bar, left of the vertical scroll bar and above the horizontal one): how
# many pixel rows hold ink, and the lowest of them.
ink() {
    convert "$1" -crop "408x665+0+$2" +repage -colorspace Gray -scale '1x665!' -depth 8 txt:- \
        | awk -F'[(,:)]' 'NR > 1 && $4 + 0 < 250 { n++; last = $2 } END { print n + 0, last + 0 }'
}

cd "$work"
"$program" &
app=$!

order="$(find_window "^PLX Stemledger Version ${version//./\\.}\$")"
[ -n "$order" ] || fail "the order form did not open"
wait_for 10 "the order form to be drawn" drawn "$order"
# The customer and address boxes (frame frmSEN at 1,0; the boxes at 54,24 and 54,48), then
# "Print form" (456,390, 92 x 25), in the client area below the menu bar.
# The menu bar and the status bar below the client area are equally high.
bar=$(( ($(xwininfo -id "$order" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
xdotool mousemove --window "$order" 120 $(( bar + 33 )) click 1
xdotool type --delay 30 'Jane Smith'
xdotool mousemove --window "$order" 120 $(( bar + 57 )) click 1
xdotool type --delay 30 '12 Elm St'
xdotool mousemove --window "$order" 502 $(( bar + 402 )) click 1

picture="$(find_window '^Picture$')"
[ -n "$picture" ] || fail "no window titled Picture opened"
xprop -id "$picture" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the preview has no window icon"
wait_for 10 "the preview to be drawn" drawn "$picture"
read -r width height < <(xwininfo -id "$picture" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
[ "$width" -eq 425 ] || fail "the preview is $width pixels wide, not 425"
# The menu bar above the client area and the status bar below it are equally high.
menubar=$(( (height - 682) / 2 ))
[ "$menubar" -gt 10 ] && [ "$menubar" -lt 60 ] || fail "the preview is $height pixels high: no menu bar above 682"

import -window "$picture" "$shots/preview-opened.png"
read -r before lowest < <(ink "$shots/preview-opened.png" "$menubar")

# "Load PLX" is the first command on the menu bar.
opened=$(look "$picture")
xdotool mousemove --window "$picture" 25 $((menubar / 2)) click 1
wait_for 10 "Load PLX to print on the page" drawn "$picture" "" "$opened"
import -window "$picture" "$shots/preview-after-loadplx.png"
read -r after bottom < <(ink "$shots/preview-after-loadplx.png" "$menubar")

echo "inked rows: $before (down to $lowest) after opening, $after (down to $bottom) after Load PLX"
[ "$before" -gt 3 ] && [ "$lowest" -lt 25 ] || fail "the opened page should carry the header line alone"
# The order form's delivery date and time stand 20 lines below the header, about 300 pixels.
[ "$after" -gt $((before * 6)) ] && [ "$bottom" -gt 250 ] || fail "Load PLX printed too little that shows"
kill -0 "$app" || fail "the program ended"
echo "PASS"
