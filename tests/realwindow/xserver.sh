# Sourced by the real-window checks: a work folder of the check's own, a private Xvfb server
# (kept up between clients with -noreset, so that no start pays for a server reset), and the
# clean-up of both and of the processes the check keeps in $app and $wm.
#
#   . xserver.sh; start_xserver 1024x768      sets DISPLAY and XDG_RUNTIME_DIR
work="$(mktemp -d)"
xvfb=""
app=""
wm=""
cleanup() {
    for pid in "$app" "$wm" "$xvfb"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_xserver() { # WIDTHxHEIGHT
    Xvfb -displayfd 3 -screen 0 "${1}x24" -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Settings of the check's own: a remembered orders folder of the user's never applies.
    export XDG_CONFIG_HOME="$work/config"
    unset QT_QPA_PLATFORM
}
