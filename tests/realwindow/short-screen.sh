#!/usr/bin/env bash
# The order form on a 1024x601 screen, lower than the form, with a window manager (openbox) that
# gives it a frame and title bar, on a private Xvfb server: the whole window, title bar included,
# stands on the screen, and the form scrolls inside it. Leaves a screenshot in OUTDIR.
#
#   short-screen.sh STEMLEDGER OUTDIR VERSION
set -euo pipefail

program="$(realpath "$1")"
outdir="$(realpath -m "$2")"
version="$3"
mkdir -p "$outdir"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x601
export HOME="$work"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

cd "$work"
"$program" 2>"$work/stderr" &
app=$!
id=$(timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1) \
    || fail "no order form ($(cat "$work/stderr"))"

# The client area on the screen, and the frame the window manager puts round it.
placement() {
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
}
# The window manager frames the window and the program then places it; wait until it stands still.
previous=""
for _ in $(seq 50); do
    sleep 0.2
    placement
    [ -n "$top" ] && [ "$x $y $w $h $top" = "$previous" ] && break
    previous="$x $y $w $h $top"
done
[ -n "${top:-}" ] || fail "the window manager gave the window no frame"
import -window root "$outdir/orderform-1024x601.png"
echo "client area $w x $h at $x,$y; frame left $left right $right top $top bottom $bottom"
(( y - top >= 0 )) || fail "the title bar stands above the screen (frame top at $(( y - top )))"
(( y + h + bottom <= 601 )) || fail "the window reaches below the screen (frame bottom at $(( y + h + bottom )))"
(( x - left >= 0 && x + w + right <= 1024 )) || fail "the window is not across the screen"
(( w >= 568 )) || fail "the client area is narrower than the form ($w)"
echo "PASS: the whole window stands on the 1024x601 screen; screenshot $outdir/orderform-1024x601.png"
