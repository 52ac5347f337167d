#!/usr/bin/env bash
# The program's start-up in a real X window, as a clerk sees it, on a private Xvfb server.
#
#   startup-window.sh STEMLEDGER XCLOSEWINDOW 768 OUTDIR VERSION   the order form: title, client
#       area 568 x 705, centred, the program's icon; a screenshot into OUTDIR; the close box ends
#       the program
#   startup-window.sh STEMLEDGER XCLOSEWINDOW 600 OUTDIR VERSION   a 600-pixel screen: only the
#       refusal box "Stemledger" shows, and answering it ends the program with exit code 1
set -euo pipefail

program="$(realpath "$1")"
closewindow="$(realpath "$2")"
height="$3"
outdir="$(realpath "$4")"
version="$5"

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x${height}

# The order files go to the current directory; nothing is written here, but keep it clean.
cd "$work"
"$program" 2>"$work/stderr" &
app=$!

# Prints the id of the one mapped window whose name is exactly $1, waiting up to 20 s.
window_named() {
    for _ in $(seq 200); do
        local ids
        ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
        if [ -n "$ids" ]; then
            echo "$ids"
            return 0
        fi
        kill -0 "$app" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for the program to end and sets rc to its exit code.
wait_for_end() {
    rc="still running"
    for _ in $(seq 200); do
        if ! kill -0 "$app" 2>/dev/null; then
            rc=0
            wait "$app" || rc=$?
            app=""
            return 0
        fi
        sleep 0.1
    done
}

geometry() { # id -> "x y width height" of the client area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

if [ "$height" = 768 ]; then
    title="PLX Stemledger Version $version"
    id=$(window_named "$title") || fail "no window titled \"$title\" ($(cat "$work/stderr"))"
    [ "$(wc -w <<<"$id")" = 1 ] || fail "more than one window titled \"$title\""
    # The window centres itself once shown; the move reaches the server a moment later.
    for _ in $(seq 50); do
        read -r x y w h <<<"$(geometry "$id")"
        dx=$(( 2 * x + w - 1024 )); dy=$(( 2 * y + h - 768 ))
        (( ${dx#-} <= 2 && ${dy#-} <= 2 )) && break
        sleep 0.1
    done
    # The client area, 568 x 705, between the menu bar and the status bar, equally high.
    bars=$(( h - 705 ))
    [ "$w" = 568 ] && (( bars % 2 == 0 && bars >= 20 && bars <= 80 )) \
        || fail "window is $w x $h, not 568 x 705 between a menu bar and a status bar"
    (( ${dx#-} <= 2 && ${dy#-} <= 2 )) || fail "window at $x,$y is not centred on the 1024x768 screen"
    xprop -id "$id" WM_NORMAL_HINTS | grep -q "minimum size: 568 by $h" || fail "window can be made smaller"
    xprop -id "$id" WM_NORMAL_HINTS | grep -q "maximum size: 568 by $h" || fail "window can be made larger"
    # The icon is read as the PNG it is, without loading a decoder for every other image format.
    # (Qt's menu bar reads the icon of its overflow button with format detection, which loads
    # them all at once; so this no longer tells whether the window icon would.)
    icons=$(xprop -id "$id" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || fail "window icons are \"$icons\", not 16 x 16 and 32 x 32"
    others=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$id" || true)
    [ -z "$others" ] || fail "other windows are shown besides the order form"
    import -window root "$outdir/startup-1024x768.png"
    "$closewindow" "$id"
    wait_for_end
    [ "$rc" = 0 ] || fail "closing the order form did not end the program (exit: $rc)"
    echo "order form \"$title\" at $x,$y, $w x $h; closed; screenshot $outdir/startup-1024x768.png"
else
    id=$(window_named "Stemledger") || fail "no refusal box titled \"Stemledger\" ($(cat "$work/stderr"))"
    shown=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$id" || true)
    [ -z "$shown" ] || fail "other windows are shown besides the refusal box"
    xdotool search --name 'PLX Stemledger' >/dev/null 2>&1 && fail "an order form window exists"
    import -window root "$outdir/startup-1024x600.png"
    # No window manager: the box has the keyboard only once it is clicked; a key pressed before
    # then is lost.
    read -r x y w h <<<"$(geometry "$id")"
    xdotool mousemove $(( x + 10 )) $(( y + 10 )) click 1
    wait_for 10 "the refusal box to have the keyboard" focused "$id"
    xdotool key Return
    wait_for_end
    [ "$rc" = 1 ] || fail "answering the refusal box did not end the program with 1 (exit: $rc)"
    echo "refusal box \"Stemledger\" alone; answered; program ended with 1"
fi
