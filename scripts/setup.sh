#!/usr/bin/env bash
# Installs the Debian packages that the given needs call for, when they are missing. Uses sudo
# when not run as root.
#
#   scripts/setup.sh NEED...
#     run       building and running the program (scripts/run.sh)
#     test      building and running the tests, the real-window checks and the benchmarks, on top
#               of run (scripts/test.sh)
#     format    the formatting check (scripts/check-build.sh)
#     package   making and checking the Debian package (scripts/check-package.sh)
#     startup   the start-up comparison's measures (bench/startup-compare.sh)
set -euo pipefail

run=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev cups-client
    libxcb1-dev fonts-liberation2
)
test=(
    "${run[@]}"
    cups cups-filters libcups2-dev
    libbenchmark-dev
    libx11-dev xvfb x11-utils xdotool openbox imagemagick
    poppler-utils
    fonts-dejavu-core dbus at-spi2-core
    weston xwayland qt6-wayland
    samba smbnetfs
)
format=(clang-format)
package=(
    dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin groff-base debootstrap
    xvfb x11-utils xdotool imagemagick
)
startup=(valgrind time xvfb)

[ $# -gt 0 ] || { echo "usage: $0 run|test|format|package|startup..." >&2; exit 2; }
packages=()
for need in "$@"; do
    case "$need" in
        run) packages+=("${run[@]}") ;;
        test) packages+=("${test[@]}") ;;
        format) packages+=("${format[@]}") ;;
        package) packages+=("${package[@]}") ;;
        startup) packages+=("${startup[@]}") ;;
        *) echo "$0: no such need: $need" >&2; exit 2 ;;
    esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
