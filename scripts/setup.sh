#!/usr/bin/env bash
# Installs the Debian packages that the given needs call for, when they are missing. Uses sudo
# when not run as root. The system services of the packages it installs (Samba's smbd and nmbd,
# CUPS's cupsd) are neither started nor enabled: the tests start servers of their own.
#
#   scripts/setup.sh NEED...
#     run       building and running the program (scripts/run.sh)
#     test      building and running the tests, the real-window checks and the benchmarks, on top
#               of run (scripts/test.sh)
#     format    the formatting check (scripts/check-build.sh)
#     package   making the Debian package (scripts/package.sh)
#     package-check  checking the Debian package, on top of package and test (scripts/check-package.sh)
#     startup   the start-up comparison's measures (bench/startup-compare.sh)
set -euo pipefail

# libsmbclient-dev and libsecret-1-dev give the headers of the libraries the program loads when the
# orders folder is a share reached by its address (libsmbclient, libsecret-1-0, which they bring).
run=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev cups-client
    libxcb1-dev fonts-liberation2 fonts-dejavu-core
    libsmbclient-dev libsecret-1-dev
)
test=(
    "${run[@]}"
    cups cups-filters libcups2-dev
    libbenchmark-dev
    libx11-dev libxtst-dev libxdamage-dev xvfb x11-utils xdotool openbox imagemagick
    poppler-utils
    dbus at-spi2-core
    weston xwayland qt6-wayland
    samba smbnetfs
)
format=(clang-format)
# dpkg-shlibdeps (dpkg-dev) gives the package its library dependencies, dpkg-buildflags Debian's
# hardening flags; cpack needs file.
package=("${run[@]}" dpkg-dev file)
package_check=(
    "${package[@]}" lintian desktop-file-utils appstream librsvg2-bin groff-base debootstrap
    xvfb x11-utils xdotool imagemagick
)
startup=(valgrind time xvfb)

# The services each package brings, kept stopped and disabled when this script installs it.
declare -A services=(
    [samba]="smbd nmbd samba-ad-dc"
    [cups]="cups.service cups.socket cups.path"
)

[ $# -gt 0 ] || { echo "usage: $0 run|test|format|package|package-check|startup..." >&2; exit 2; }
packages=()
for need in "$@"; do
    case "$need" in
        run) packages+=("${run[@]}") ;;
        test) packages+=("${test[@]}") ;;
        format) packages+=("${format[@]}") ;;
        package) packages+=("${package[@]}") ;;
        package-check) packages+=("${package_check[@]}") ;;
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

[ ${#missing[@]} -gt 0 ] || exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# While apt-get installs, a policy-rc.d that answers 101 ("action forbidden") keeps every package's
# service from being started; one the machine has already is left to decide.
policy=/usr/sbin/policy-rc.d
ours=""
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\n# Put here by Stemledger'"'"'s scripts/setup.sh while it installs packages.\nexit 101\n' \
        | $sudo install -m 755 /dev/stdin "$policy"
    ours=yes
    trap '$sudo rm -f "$policy"' EXIT
fi
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
if [ -n "$ours" ]; then
    $sudo rm -f "$policy"
    trap - EXIT
fi

# Installing enables the services all the same, to start at the next boot: they are disabled
# again (and stopped, where another policy let them start).
units=()
for p in "${missing[@]}"; do
    [ -z "${services[$p]:-}" ] || units+=(${services[$p]})
done
[ ${#units[@]} -gt 0 ] || exit 0
if [ -d /run/systemd/system ]; then
    $sudo systemctl disable --now --quiet "${units[@]}" 2>/dev/null || true
else
    # No systemd running (a container, a chroot): the unit files' links and the init scripts'
    # start links are removed all the same, so that a later boot starts nothing.
    command -v systemctl >/dev/null && { $sudo systemctl disable --quiet "${units[@]}" 2>/dev/null || true; }
    for unit in "${units[@]}"; do
        script="/etc/init.d/${unit%.service}"
        [ ! -x "$script" ] || $sudo update-rc.d "${unit%.service}" disable >/dev/null 2>&1 || true
    done
fi
echo "Left stopped and disabled: ${units[*]}"
