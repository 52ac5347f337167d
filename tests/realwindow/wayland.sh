#!/usr/bin/env bash
# The window system the program starts on, under a real compositor: weston's headless back end
# with a runtime folder of the check's own, first alone (a Wayland-only session), then with
# Xwayland (as on GNOME, where DISPLAY names Xwayland). What the program picked is read from
# outside: a native Wayland window is in the protocol that libwayland logs with WAYLAND_DEBUG=1 (an
# xdg_toplevel with the form's title that the compositor configures and that gets a buffer), an
# X11 window in the X server's window tree, with no Wayland traffic at all. A program without Qt's
# Wayland plugin is the program itself beside a qt.conf whose plugin folder holds only xcb.
#
#   wayland.sh STEMLEDGER QT-PLATFORM-PLUGIN-DIR
set -uo pipefail
program="$(realpath "$1")"
platforms="$2"

skip() {
    echo "SKIP: $*"
    exit 77
}
for tool in weston Xwayland xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done
[ -e "$platforms/libqwayland-generic.so" ] ||
    skip "Qt's Wayland plugin is not installed (package qt6-wayland; scripts/setup.sh installs it)"

work="$(mktemp -d)"
weston=""
app=""
cleanup() {
    for pid in "$app" "$weston"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/cwd"
socket=stemledger-test
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# The program without the Wayland plugin: Qt reads qt.conf beside the binary it runs.
mkdir -p "$work/nowayland/plugins/platforms"
cp "$program" "$work/nowayland/stemledger"
ln -s "$platforms/libqxcb.so" "$work/nowayland/plugins/platforms/"
printf '[Paths]\nPlugins = %s\n' "$work/nowayland/plugins" >"$work/nowayland/qt.conf"

xdisplay=""
start_weston() { # [--xwayland]: sets xdisplay with Xwayland
    stop_weston
    : >"$work/weston.log"
    weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --idle-time=0 \
        --log="$work/weston.log" "$@" >"$work/weston.out" 2>&1 &
    weston=$!
    for _ in $(seq 100); do
        if [ -S "$XDG_RUNTIME_DIR/$socket" ] && { [ $# -eq 0 ] || grep -q 'xserver listening' "$work/weston.log"; }; then
            break
        fi
        kill -0 "$weston" 2>/dev/null || skip "weston cannot run here: $(tail -n3 "$work/weston.log")"
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || skip "weston did not open its socket: $(tail -n3 "$work/weston.log")"
    xdisplay="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")"
    if [ $# -gt 0 ] && [ -z "$xdisplay" ]; then skip "weston started no Xwayland: $(tail -n3 "$work/weston.log")"; fi
}
stop_weston() {
    if [ -n "$weston" ]; then
        kill "$weston" 2>/dev/null
        wait "$weston" 2>/dev/null
        weston=""
    fi
}

# log: true once the form's toplevel has been configured by the compositor and has a buffer
wayland_window() {
    awk '
        match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), id, /@/); sub(/,.*/, "", id[2]); surface[id[2]] = id[3] }
        match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), id, /@/); sub(/\..*/, "", id[2]); toplevel[id[3]] = id[2] }
        match($0, /xdg_toplevel@[0-9]+\.set_title\("PLX Stemledger Version/) {
            split(substr($0, RSTART, RLENGTH), id, /@/); sub(/\..*/, "", id[2]); form = toplevel[id[2]] }
        form != "" && $0 ~ "^[^>]*xdg_surface@" form "\\.configure\\(" { configured = 1 }
        configured && $0 ~ "wl_surface@" surface[form] "\\.attach\\(wl_buffer@" { shown = 1 }
        END { exit !shown }' "$1"
}
x_window() { # true when the X server shows the form
    DISPLAY="$xdisplay" xdotool search --onlyvisible --name '^PLX Stemledger Version' >/dev/null 2>&1
}

failed=0
report() { # name problem...
    local name="$1"
    shift
    if [ $# -eq 0 ]; then
        echo "PASS: $name"
    else
        failed=1
        echo "FAIL: $name"
        printf '    %s\n' "$@"
        echo "    its output:"
        sed 's/^/      /' "$work/err" | grep -v '^      \[' | tail -n 20
    fi
}

# name | expected: wayland or x11 | environment | arguments
run_window() {
    local name="$1" expect="$2" environment="$3" args="$4" envv argv problems=()
    read -ra envv <<<"$environment"
    read -ra argv <<<"$args"
    (cd "$work/cwd" && exec env WAYLAND_DEBUG=1 "${envv[@]}" "$program" "${argv[@]}" >/dev/null 2>"$work/err") &
    app=$!
    local seen=""
    for _ in $(seq 200); do
        if [ "$expect" = wayland ] && wayland_window "$work/err"; then seen=1; fi
        if [ "$expect" = x11 ] && x_window; then seen=1; fi
        [ -n "$seen" ] && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill "$app" 2>/dev/null; then
        wait "$app"
        problems+=("the program ended with status $? before its window showed")
    else
        wait "$app" 2>/dev/null
        [ -n "$seen" ] || problems+=("no $expect window showed")
    fi
    app=""
    if [ "$expect" = x11 ] && grep -q 'wl_display' "$work/err"; then
        problems+=("the program talked to the Wayland compositor")
    fi
    if [ "$expect" = wayland ] && [ -n "$xdisplay" ] && x_window; then
        problems+=("the form is on the X server too")
    fi
    report "$name" "${problems[@]}"
}

start_weston
run_window "Wayland only: a native Wayland window" wayland "WAYLAND_DISPLAY=$socket" ""
# Without its plugin: one line naming the package, and exit 1.
(cd "$work/cwd" && env WAYLAND_DISPLAY="$socket" "$work/nowayland/stemledger" >/dev/null 2>"$work/err")
status=$?
expected="stemledger: cannot show the order form on the Wayland display \"$socket\": Qt's Wayland platform plugin is not installed (package qt6-wayland)"
problems=()
[ "$status" = 1 ] || problems+=("exit code $status, not 1")
[ "$(cat "$work/err")" = "$expected" ] || problems+=("stderr was not: $expected")
report "Wayland only, without Qt's Wayland plugin: one line" "${problems[@]}"

start_weston --xwayland
run_window "Xwayland: an X11 window" x11 "WAYLAND_DISPLAY=$socket DISPLAY=$xdisplay" ""
run_window "Xwayland, QT_QPA_PLATFORM=wayland: a native Wayland window" wayland \
    "WAYLAND_DISPLAY=$socket DISPLAY=$xdisplay QT_QPA_PLATFORM=wayland" ""
run_window "Xwayland, -platform wayland: a native Wayland window" wayland \
    "WAYLAND_DISPLAY=$socket DISPLAY=$xdisplay" "-platform wayland"
stop_weston

left="$(ls -A "$work/cwd")"
[ -z "$left" ] || { failed=1; echo "FAIL: left in the working directory: $left"; }
exit "$failed"
