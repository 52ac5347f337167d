#!/usr/bin/env bash
# The command line, run with no display that answers: every case gives its arguments, the
# environment besides, the exit code, and what the program prints on stdout and on stderr. An expected output
# is the exact text (lines joined by \n), or, after a "~", a Perl regular expression that the whole
# output must match. Nothing may be left in the directory the program runs in.
#
#   cli.sh STEMLEDGER VERSION
set -uo pipefail
program="$(realpath "$1")"
version="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Started by its name, as from a shell, so that the usage line names it so.
mkdir "$work/bin" "$work/cwd"
# Where a Wayland compositor's socket would be; none is.
mkdir -m 700 "$work/runtime"
touch "$work/a-file"
ln -s "$program" "$work/bin/stemledger"
hint="Try 'stemledger --help' for more information."
no_display="stemledger: no display to show the order form on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
unreachable_x="stemledger: cannot reach the X display \":739\" to show the order form on"
unreachable_wayland="stemledger: cannot reach the Wayland display \"stemledger-none\" to show the order form on"
no_plugin='~^stemledger: there is no Qt platform plugin "nonsense" to show the order form with \(the platforms here: [a-z, -]*offscreen[a-z, -]*\)\n$'
help_text='~^Usage: stemledger \[options\] \[FILE\.DAT\]\n.*orders folder.*--orders-folder.*Orders folder\.\.\..*current directory.*\n\nOptions:\n  -h, --help +\S.*\n  -v, --version +\S.*\n  --orders-folder <DIR> +\S.*\n\nArguments:\n  FILE\.DAT +\S.*\n\nQt\x27s own options are accepted too, among them -platform NAME, -display DISPLAY,\n-session ID, -style STYLE, -qwindowgeometry GEOMETRY and -reverse\.\n$'

# name | arguments | environment | exit code | stdout | stderr
cases=(
    "help|--help||0|$help_text|"
    "help, short|-h||0|$help_text|"
    "version|--version||0|stemledger $version|"
    "version, short|-v||0|stemledger $version|"
    "unknown long option|--frobnicate||2||stemledger: Unknown option 'frobnicate'.\n$hint"
    "unknown short option|-x||2||stemledger: Unknown option 'x'.\n$hint"
    "unknown option after --version|--version --frobnicate||2||stemledger: Unknown option 'frobnicate'.\n$hint"
    "value given to --help|--help=all||2||stemledger: Unexpected value after '--help'.\n$hint"
    "an order file, no display|6.25Smith.DAT||1||$no_display"
    "two order files|6.25Smith.DAT 6.25Jones.DAT||2||stemledger: Unexpected argument '6.25Jones.DAT'.\n$hint"
    "no display|||1||$no_display"
    "empty display names||DISPLAY= WAYLAND_DISPLAY=|1||$no_display"
    "empty Wayland display, no X display||WAYLAND_DISPLAY=|1||$no_display"
    "X display that does not answer||DISPLAY=:739|1||$unreachable_x"
    "X display that does not answer, given by -display|-display :739||1||$unreachable_x"
    "X display that does not answer, QT_QPA_PLATFORM=xcb||QT_QPA_PLATFORM=xcb DISPLAY=:739|1||$unreachable_x"
    "Wayland display that does not answer||WAYLAND_DISPLAY=stemledger-none|1||$unreachable_wayland"
    "Wayland display that does not answer, by its path||WAYLAND_DISPLAY=$work/runtime/stemledger-none|1||stemledger: cannot reach the Wayland display \"$work/runtime/stemledger-none\" to show the order form on"
    "neither display answers||DISPLAY=:739 WAYLAND_DISPLAY=stemledger-none|1||stemledger: cannot reach the X display \":739\" or the Wayland display \"stemledger-none\" to show the order form on"
    "Wayland's default display that does not answer, -platform wayland|-platform wayland||1||stemledger: cannot reach the Wayland display \"wayland-0\" to show the order form on"
    "Qt's -platform|-platform offscreen --version||0|stemledger $version|"
    "a platform that Qt does not have||QT_QPA_PLATFORM=nonsense|1||$no_plugin"
    "a platform that Qt does not have, given by -platform|-platform nonsense||1||$no_plugin"
    "Qt's -session|-session x --version||0|stemledger $version|"
    "Qt's options with two dashes and with =|--reverse --style fusion -stylesheet=shop.qss -qwindowgeometry 568x705+0+0 -plugin evdevtablet --version||0|stemledger $version|"
    "Qt's xcb options|-display :0 -name shop -title Shop -nograb -visual 0x21 -v||0|stemledger $version|"
    "Qt's option without its value|--version -session||2||stemledger: Missing value after '-session'.\n$hint"
    "two order files after Qt's option and its value|-session x 6.25Smith.DAT 6.25Jones.DAT||2||stemledger: Unexpected argument '6.25Jones.DAT'.\n$hint"
    "an X11 option that Qt 6 does not take|-sync||2||stemledger: Unknown option 'sync'.\n$hint"
    "orders folder that does not exist|--orders-folder $work/none||1||stemledger: cannot open the orders folder \"$work/none\": the folder does not exist"
    "orders folder by a relative path, given with =|--orders-folder=none||1||stemledger: cannot open the orders folder \"$work/cwd/none\": the folder does not exist"
    "orders folder that is a file|--orders-folder $work/a-file||1||stemledger: cannot open the orders folder \"$work/a-file\": it is not a folder"
    "orders folder without its value|--orders-folder||2||stemledger: Missing value after '--orders-folder'.\n$hint"
    "share address with a password, never shown nor tried|--orders-folder smb://clerk:Petals-42@127.0.0.1:9/orders||1||stemledger: cannot open the orders folder \"smb://clerk@127.0.0.1:9/orders\": it holds a password, which an address must never hold: the program asks for the login when the server wants one"
    "share address with no server answering|--orders-folder smb://127.0.0.1:9/orders||1||~stemledger: cannot open the orders folder \"smb://127.0.0.1:9/orders\": the server cannot be reached"
    "orders folder that opens, no display|--orders-folder $work||1||$no_display"
)

# expected actual -> true when they agree
agrees() {
    if [[ "$1" == "~"* ]]; then
        printf '%s\n' "$2" | grep -Pzq -- "${1#\~}"
    else
        [ "$(printf '%b' "$1")" = "$2" ]
    fi
}

failed=0
for c in "${cases[@]}"; do
    IFS='|' read -r name args environment code stdout stderr <<<"$c"
    read -ra argv <<<"$args"
    read -ra envv <<<"$environment"
    (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "${envv[@]}" \
        PATH="$work/bin:$PATH" timeout 10 stemledger "${argv[@]}" >"$work/out" 2>"$work/err")
    rc=$?
    out="$(cat "$work/out")"
    err="$(cat "$work/err")"
    problems=()
    [ "$rc" = "$code" ] || problems+=("exit code $rc, not $code")
    agrees "$stdout" "$out" || problems+=("stdout was: $out")
    agrees "$stderr" "$err" || problems+=("stderr was: $err")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "PASS: $name"
    else
        failed=1
        echo "FAIL: $name (stemledger $args)"
        printf '    %s\n' "${problems[@]}"
    fi
done

left="$(ls -A "$work/cwd")"
[ -z "$left" ] || { failed=1; echo "FAIL: left in the working directory: $left"; }
exit "$failed"
