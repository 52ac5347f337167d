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

# What the checks wait for, instead of sleeping for a while: a command that says it has come,
# polled every 50 ms; false when it has not come within SECONDS.
within() { # SECONDS COMMAND...
    local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
# The same, failing the check, naming WHAT, when it has not come.
wait_for() { # SECONDS WHAT COMMAND...
    local seconds=$1 what=$2
    shift 2
    within "$seconds" "$@" || fail "waited in vain for $what"
}
# What a window shows, or the part GEOMETRY (WxH+X+Y, in the window) of it, as a digest.
look() { # WINDOW [GEOMETRY]
    import -window "$1" ${2:+-crop "$2"} rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
# The window (or its part) has been drawn in more than one colour, holds still over 100 ms, and
# shows something else than BEFORE (a digest of look): the program has drawn what it was asked.
drawn() { # WINDOW [GEOMETRY [BEFORE]]
    local first second
    [ "$(import -window "$1" ${2:+-crop "$2"} -format '%k' info: 2>/dev/null)" -gt 1 ] || return 1
    first=$(look "$1" "${2:-}")
    sleep 0.1
    second=$(look "$1" "${2:-}")
    [ "$first" = "$second" ] && [ "$first" != "${3:-}" ]
}
# The program's windows that are shown (its popups among them), by _NET_WM_PID.
shown_windows() { # PID
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}
# The window has the keyboard.
focused() { # WINDOW
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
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
