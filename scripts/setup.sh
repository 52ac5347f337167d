#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the real-window checks need, when they
# are missing. Uses sudo when not run as root. With --tests, also what only the test suite needs:
# Samba's server and smbnetfs, for the orders folder on a network share.
#
#   scripts/setup.sh [--tests]
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev cups-client
    cups cups-filters libcups2-dev
    libbenchmark-dev valgrind time
    libx11-dev libxcb1-dev xvfb xauth x11-utils xdotool openbox imagemagick
    weston xwayland qt6-wayland
    poppler-utils clang-format
    fonts-dejavu-core fonts-liberation2 dbus at-spi2-core
    dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin groff-base debootstrap
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(samba smbnetfs)
fi

missing=()
for p in "${packages[@]}"; do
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
