#!/usr/bin/env bash
# What fails in Qt's own start on a display that the program's check found answering ends in one
# line naming the display, and status 1 (Qt itself would print three lines and abort, 134), on a
# private Xvfb server: Qt's platform plugins missing (the program itself beside a qt.conf whose
# plugin folder is empty), and a display that answers the program's check and is gone by Qt's
# own connection (xrelay, in front of the Xvfb server).
#
#   qt-start.sh STEMLEDGER XRELAY
set -euo pipefail
program="$(realpath "$1")"
relay="$(realpath "$2")"
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_xserver 640x480

mkdir -p "$work/noplugins/plugins/platforms"
cp "$program" "$work/noplugins/stemledger"
printf '[Paths]\nPlugins = %s\n' "$work/noplugins/plugins" >"$work/noplugins/qt.conf"
rc=0
(cd "$work" && "$work/noplugins/stemledger") >"$work/stdout" 2>"$work/stderr" || rc=$?
expected="stemledger: cannot show the order form on the X display \"$DISPLAY\": Could not find the Qt platform plugin \"xcb\" in \"\""
[ "$rc" = 1 ] || fail "exit status $rc, not 1; stderr: $(cat "$work/stderr")"
[ "$(cat "$work/stderr")" = "$expected" ] || fail "stderr is \"$(cat "$work/stderr")\", not \"$expected\""
[ ! -s "$work/stdout" ] || fail "stdout is \"$(cat "$work/stdout")\""
echo "no plugin: one line on stderr, status 1"

# A display number of its own, beside the Xvfb server's.
number=$(( ${DISPLAY#:} + 100 ))
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$(( number + 1 )); done
"$relay" "$number" "${DISPLAY#:}" >"$work/relay" &
wm=$!
for _ in $(seq 100); do
    grep -q ready "$work/relay" 2>/dev/null && break
    sleep 0.05
done
grep -q ready "$work/relay" || fail "xrelay did not start"
rc=0
(cd "$work" && DISPLAY=":$number" "$program") >"$work/stdout" 2>"$work/stderr" || rc=$?
expected="stemledger: cannot show the order form on the X display \":$number\": could not connect to display :$number"
[ "$rc" = 1 ] || fail "display gone: exit status $rc, not 1; stderr: $(cat "$work/stderr")"
[ "$(cat "$work/stderr")" = "$expected" ] || fail "display gone: stderr is \"$(cat "$work/stderr")\", not \"$expected\""
[ ! -s "$work/stdout" ] || fail "display gone: stdout is \"$(cat "$work/stdout")\""
echo "display gone: one line on stderr, status 1"
echo "PASS"
