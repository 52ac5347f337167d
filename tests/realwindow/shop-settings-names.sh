#!/usr/bin/env bash
# The "Shop settings" dialog as a screen reader reads it: accessibility switched on for the
# session, the program in a real X window on a private Xvfb server, the dialog opened from the
# keyboard (Alt+F, S) and the names of its fields read over the accessibility bus (AT-SPI). Run
# it in a session bus of its own (dbus-run-session).
#
#   shop-settings-names.sh STEMLEDGER ATSPINAMES VERSION
set -euo pipefail

program="$(realpath "$1")"
atspinames="$(realpath "$2")"
version="$3"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAIL: no session bus (run under dbus-run-session)" >&2; exit 1; }

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

"$atspinames" enable || fail "accessibility could not be switched on"
cd "$work"
# The program joins the bus as it starts; one that started before the bus was ready is started
# again.
for attempt in 1 2; do
    "$program" 2>"$work/stderr" &
    app=$!
    if timeout 30 "$atspinames" dump Stemledger "PLX Stemledger Version $version" >/dev/null; then
        break
    fi
    [ "$attempt" = 1 ] || fail "the order form is not on the accessibility bus ($(cat "$work/stderr"))"
    kill "$app"; wait "$app" 2>/dev/null || true
done
id=$(timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1) \
    || fail "no order form ($(cat "$work/stderr"))"
bar=$(( ($(xwininfo -id "$id" | awk '/^ *Height:/ {print $NF}') - 705) / 2 ))
# Into the customer box, then the menu from the keyboard, until the dialog shows (a program
# still starting may miss the first keys).
menu_open() {
    [ "$(shown_windows "$app")" -gt "$windows" ]
}
dialog_shown() {
    xdotool search --onlyvisible --name '^Shop settings$' >/dev/null 2>&1
}
dialog_gone() {
    ! dialog_shown
}
open_dialog() {
    for _ in $(seq 10); do
        xdotool mousemove --window "$id" 171 $(( bar + 33 )) click 1
        windows=$(shown_windows "$app")
        xdotool key alt+f
        if within 2 menu_open; then
            xdotool key s
            within 2 dialog_shown && return 0
        fi
        xdotool key Escape Escape
    done
    return 1
}
# A dialog the registry missed as it appeared is read on its second opening.
read_names=""
for _ in 1 2; do
    open_dialog || fail "Alt+F, S opened no Shop settings dialog"
    if timeout 30 "$atspinames" dump Stemledger "Shop settings" >"$work/names"; then
        read_names=yes
        break
    fi
    xdotool key Escape
    wait_for 10 "Escape to close the Shop settings dialog" dialog_gone
done
[ -n "$read_names" ] || fail "the Shop settings dialog is not on the accessibility bus ($(cat "$work/stderr"))"
expected=(
    $'text\tShop name'
    $'text\tShop address'
    $'text\tShop phone'
    $'text\tTax rate'
    $'check box\tTax the delivery charge'
    $'check box\tTax the wire charge'
    $'text\tDelivery fees by ZIP'
    $'text\tFee for any other ZIP'
    $'push button\tOK'
    $'push button\tCancel'
)
for line in "${expected[@]}"; do
    grep -qxF "$line" "$work/names" || fail "no \"${line/$'\t'/: }\" among $(wc -l <"$work/names") objects read:
$(cat "$work/names")"
done
echo "read ${#expected[@]} names of the Shop settings dialog over AT-SPI: ${expected[*]//$'\t'/: }"
