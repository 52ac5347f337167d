#!/usr/bin/env bash
# What fails in Qt's own start on a display that the program's check found answering ends in one
# line naming the display, and status 1 (Qt itself would print three lines and abort, 134): here
# Qt's platform plugins are missing, the program itself beside a qt.conf whose plugin folder is
# empty, on a private Xvfb server.
#
#   qt-start.sh STEMLEDGER
set -euo pipefail
program="$(realpath "$1")"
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
echo "PASS: one line on stderr, status 1: $expected"
