#!/usr/bin/env bash
# The order form as a screen reader reads it: accessibility switched on for the session as
# assistive software does, the program started in a real X window on a private Xvfb server, and
# the names of its controls read over the accessibility bus (AT-SPI). Run it in a session bus of
# its own (dbus-run-session).
#
#   accessible-names.sh STEMLEDGER ATSPINAMES VERSION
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
"$program" 2>"$work/stderr" &
app=$!

"$atspinames" dump Stemledger "PLX Stemledger Version $version" >"$work/names" \
    || fail "the order form is not on the accessibility bus ($(cat "$work/stderr"))"

# A few controls of each kind, among them boxes of the same caption told apart.
expected=(
    $'text\tCustomer:'
    $'text\tSender city'
    $'text\tDelivery city'
    $'text\tCard Number/ House Account/ Check Number'
    $'combo box\tcontact type'
    $'list\tItem descriptions'
    $'list\tItem prices'
    $'radio button\tAnniversary'
    $'check box\ttax free'
    $'push button\tProccess order'
)
for line in "${expected[@]}"; do
    grep -qxF "$line" "$work/names" || fail "no \"${line/$'\t'/: }\" among $(wc -l <"$work/names") objects read:
$(cat "$work/names")"
done
echo "read ${#expected[@]} names of $(wc -l <"$work/names") objects over AT-SPI: ${expected[*]//$'\t'/: }"
