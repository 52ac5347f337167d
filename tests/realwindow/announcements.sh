#!/usr/bin/env bash
# What a screen reader hears when the status line changes: the program started in a real X window
# with accessibility on, a listener on the accessibility bus (AT-SPI) for objects that turn
# "showing", "Proccess order" pressed by its mnemonic (Alt+O): the bus must carry an alert that
# holds the status line's text (AT-SPI's role 2, ROLE_ALERT, which screen readers speak when it
# turns showing). Run it in a session bus of its own (dbus-run-session).
#
#   announcements.sh STEMLEDGER ATSPINAMES VERSION
set -euo pipefail

program="$(realpath "$1")"
atspinames="$(realpath "$2")"
version="$3"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAIL: no session bus (run under dbus-run-session)" >&2; exit 1; }

. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 1024x768
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME="$work"

"$atspinames" enable || fail "accessibility could not be switched on"
cd "$work"
"$program" 2>"$work/stderr" &
app=$!
"$atspinames" dump Stemledger "PLX Stemledger Version $version" >/dev/null \
    || fail "the order form is not on the accessibility bus ($(cat "$work/stderr"))"
"$atspinames" showing 15 >"$work/heard" 2>"$work/listener" &
listener=$!
for _ in $(seq 100); do
    grep -q listening "$work/listener" && break
    sleep 0.1
done
grep -q listening "$work/listener" || fail "the listener did not start ($(cat "$work/listener"))"
id=$(timeout 20 xdotool search --sync --onlyvisible --name "^PLX Stemledger Version ${version//./\\.}\$" | head -n1)
xdotool windowactivate --sync "$id" 2>/dev/null || true
name="$(date +%-m.%-d).DAT"
heard() {
    grep -qE "^alert message	2	$name saved at " "$work/heard"
}
# The program learns of the new listener from the registry's signal, a moment after it started:
# until then the alert goes unheard, so the order is saved again (its own file, replaced without a
# question) until the listener hears one.
for _ in $(seq 10); do
    xdotool key --window "$id" alt+o
    within 1 heard && break
done
kill "$listener" 2>/dev/null || true
grep -qE "^alert message	2	$name saved at " "$work/heard" \
    || fail "no alert \"$name saved at ...\" heard; heard: $(cat "$work/heard")"
echo "heard: $(grep -E '^alert message	' "$work/heard")"
