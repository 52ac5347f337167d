#!/usr/bin/env bash
# The program as a shop's machine gets it, run by CI after the other checks (as root: the fresh
# root needs debootstrap and chroot):
#   - the Debian package is made as the README makes it (scripts/package.sh, in build-deb/), lintian
#     finds no error or warning in it and none of its hardening notes, it depends on the Qt
#     libraries and recommends Qt's Wayland plugin;
#   - installed into a DESTDIR, the tree holds exactly the files the package holds, and no others;
#     the desktop entry and the AppStream metadata validate; every PNG icon is the size its folder
#     names and a fresh render of the SVG (the windows' built-in icons too); the manual page is
#     ASCII, renders without a warning and names every option --help lists; the program, the
#     package, the changelog, the metainfo's newest release and the manual page agree on the version;
#   - on a fresh Debian 12 root (debootstrap minbase, kept in /var/cache/stemledger-ci between runs
#     and made again when missing) apt-get installs the package with its dependencies and no
#     recommended packages; there `stemledger --version` answers without a display, and the
#     program, started by a new user the way its menu entry starts it, shows the order form on an
#     Xvfb server with the icon found in the icon theme by its name, and ends when it is closed.
#
#   scripts/check-package.sh [BUILD_DIR]   the build tree with the tests (default build/), whose
#                                           xclosewindow closes the window on the fresh root
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
self="$top/scripts/check-package.sh"
id=org.stemledger.Stemledger
sizes=(16 32 48 64 128 256)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs inside a mount namespace of its own (see fresh_root below), so that the mounts in the root
# go away with it, however it ends.
#   check-package.sh --inside-root ROOT DEB VERSION XCLOSEWINDOW OUTDIR
if [ "${1:-}" = "--inside-root" ]; then
    root="$2" deb="$3" version="$4" closewindow="$5" outdir="$6"
    # The X server, and the end of it and of the program ($app) however the check ends.
    . "$top/tests/realwindow/xserver.sh"
    mount -t proc proc "$root/proc"
    mount --bind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

    # Services of the installed packages stay stopped in a chroot.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    cp "$deb" "$root/tmp/"
    log="$root/tmp/apt.log"
    echo "$ apt-get install --no-install-recommends ./$(basename "$deb")   (in the fresh root)"
    if ! { in_root apt-get update -q && in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$(basename "$deb")"; } >"$log" 2>&1; then
        tail -n 30 "$log"
        fail "apt-get could not install the package on the fresh root"
    fi
    grep -E '^(Setting up stemledger|[0-9]+ upgraded)' "$log"
    # Package files the mirror no longer has are not kept for the next run.
    in_root apt-get autoclean -q >>"$log" 2>&1
    [ "$(in_root dpkg-query -W -f='${Status}' stemledger)" = "install ok installed" ] || fail "the package is not installed"

    in_root useradd --create-home --shell /bin/sh clerk
    uid="$(in_root id -u clerk)"
    install -d -m 700 -o "$uid" -g "$uid" "$root/tmp/runtime-clerk"
    as_clerk() {
        chroot --userspec="$uid:$uid" "$root" env -i HOME=/home/clerk PATH=/usr/bin:/bin LANG=C.UTF-8 \
            XDG_RUNTIME_DIR=/tmp/runtime-clerk "$@"
    }

    echo "$ stemledger --version   (in the fresh root, no display)"
    answer="$(as_clerk stemledger --version)" || fail "stemledger --version failed on the fresh root"
    echo "$answer"
    [ "$answer" = "stemledger $version" ] || fail "stemledger --version said \"$answer\""

    # The client in the root reaches the server through its abstract socket, which a chroot shares.
    start_xserver 1024x768

    entry="$root/usr/share/applications/$id.desktop"
    command="$(sed -n 's/^Exec=//p' "$entry")"
    wmclass="$(sed -n 's/^StartupWMClass=//p' "$entry")"
    echo "$ $command   (in the fresh root, as the menu entry starts it: in the home folder)"
    as_clerk DISPLAY="$DISPLAY" sh -c "cd && exec $command" 2>"$root/tmp/stderr" &
    app=$!
    title="PLX Stemledger Version $version"
    window="$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n1)" || true
    [ -n "$window" ] || fail "no window titled \"$title\" on the fresh root: $(cat "$root/tmp/stderr")"
    icons="$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')"
    class="$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')"
    echo "window \"$title\": WM_CLASS class \"$class\"; icons $icons"
    # The built-in icon has 16 and 32 pixels only: a 48-pixel one comes from the icon theme.
    [[ "$icons" == *"Icon (48 x 48)"* ]] || fail "the window icon was not found in the icon theme as $id"
    [ "$class" = "$wmclass" ] || fail "WM_CLASS class \"$class\" is not the menu entry's StartupWMClass \"$wmclass\""
    import -window root "$outdir/package-fresh-root.png"
    "$closewindow" "$window"
    rc="still running"
    for _ in $(seq 100); do
        if ! kill -0 "$app" 2>/dev/null; then
            rc=0
            wait "$app" || rc=$?
            app=""
            break
        fi
        sleep 0.1
    done
    [ "$rc" = 0 ] || fail "closing the order form did not end the program (exit: $rc)"
    [ ! -s "$root/tmp/stderr" ] || fail "the program complained on the fresh root: $(cat "$root/tmp/stderr")"
    echo "closed; the program ended with 0 and printed nothing; screenshot $outdir/package-fresh-root.png"
    exit 0
fi

[ "$(id -u)" = 0 ] || fail "run as root: the fresh root needs debootstrap and chroot (sudo $0)"
# The build tree is built with its tests (xclosewindow closes the window on the fresh root).
"$top/scripts/setup.sh" test package-check
build="$(realpath -m "${1:-$top/build}")"
package_build="$top/build-deb"
work="$(mktemp -d "${TMPDIR:-/var/tmp}/stemledger-package.XXXXXX")"
# Nothing may be removed through a mount that is still in place.
mounted_below() {
    awk -v dir="$1/" 'index($5 "/", dir) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo
}
cleanup() {
    if mounted_below "$work"; then
        echo "left $work in place: something is still mounted below it" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
started=$SECONDS

# The package.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMLEDGER_WERROR=ON -DBUILD_TESTING=ON \
    >"$work/build.log" 2>&1 && cmake --build "$build" --target xclosewindow >>"$work/build.log" 2>&1 \
    || { tail -n 40 "$work/build.log"; fail "the build of tests/xclosewindow in $build failed"; }
"$top/scripts/package.sh" "$package_build" >"$work/package.log" 2>&1 \
    || { tail -n 40 "$work/package.log"; fail "scripts/package.sh made no package"; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")"
deb="$(tail -n1 "$work/package.log")"
[ -f "$deb" ] && [[ "$deb" == "$package_build"/stemledger_"$version"_*.deb ]] \
    || fail "scripts/package.sh made no stemledger_${version}_*.deb: $deb"
echo "package: $deb"
depends="$(dpkg-deb -f "$deb" Depends)"
# The package names alone, one a line, without their versions.
depended="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libc6 libstdc++6; do
    grep -qxF "$library" <<<"$depended" || fail "the package does not depend on $library: $depends"
done

echo "$ lintian --fail-on error,warning --display-info $(basename "$deb")"
lintian --fail-on error,warning --display-info "$deb" | tee "$work/lintian.log" || fail "lintian found errors or warnings"
! grep -q 'hardening-no-' "$work/lintian.log" || fail "lintian finds the program built without Debian's hardening flags"
echo "lintian: no errors, no warnings, no hardening notes"
recommends="$(dpkg-deb -f "$deb" Recommends)"
[ "$recommends" = "qt6-wayland, libsmbclient, libsecret-1-0" ] || fail "the package recommends \"$recommends\", not qt6-wayland, libsmbclient, libsecret-1-0"

# The installed tree, and what the package holds.
tree="$work/tree"
DESTDIR="$tree" cmake --install "$package_build" --prefix /usr >/dev/null
expected="$work/expected"
{
    echo usr/bin/stemledger
    echo "usr/share/applications/$id.desktop"
    printf 'usr/share/doc/stemledger/%s\n' LICENSE changelog.gz copyright
    for size in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"; done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo usr/share/man/man1/stemledger.1.gz
    echo "usr/share/metainfo/$id.metainfo.xml"
} | sort >"$expected"
(cd "$tree" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/installed"
diff -u "$expected" "$work/installed" || fail "cmake --install installs other files than these"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/packaged"
diff -u "$expected" "$work/packaged" || fail "the package holds other files than these"
echo "installed tree and package: the $(wc -l <"$expected") files, nothing else"

desktop="$tree/usr/share/applications/$id.desktop"
echo "$ desktop-file-validate $id.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] && echo "(no output: no errors, warnings or hints)" || echo "$report"
grep -qiE '(error|warning):' <<<"$report" && fail "the desktop entry has errors or warnings"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the desktop entry's icon is not $id"
program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$tree/usr/bin/$program" ] || fail "the desktop entry starts \"$program\", which is not installed"

metainfo="$tree/usr/share/metainfo/$id.metainfo.xml"
echo "$ appstreamcli validate --no-net $id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
echo "$ appstreamcli validate-tree --no-net DESTDIR"
appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree (the metainfo with its desktop entry)"

render="$work/render"
"$top/scripts/render-icons.sh" "$render"
same_image() { # a b -> true when no pixel differs
    local differ
    differ="$(compare -metric AE "$1" "$2" null: 2>&1)" || true
    [ "$differ" = 0 ]
}
for size in "${sizes[@]}"; do
    png="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] \
        || fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$png")"
    same_image "$png" "$render/data/icons/hicolor/${size}x${size}/apps/$id.png" \
        || fail "the ${size}x${size} icon is not a render of the SVG: run scripts/render-icons.sh"
done
for size in 16 32; do
    png="$top/src/resources/icons/stemledger-$size.png"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] || fail "$png is not a ${size}x${size} PNG"
    same_image "$png" "$render/src/resources/icons/stemledger-$size.png" \
        || fail "the built-in ${size}x${size} icon is not a render of the SVG: run scripts/render-icons.sh"
done
echo "icons: ${sizes[*]} pixels and the built-in 16 and 32, each its size and a render of the SVG"

man="$tree/usr/share/man/man1/stemledger.1.gz"
echo "$ zcat stemledger.1.gz | groff -man -ww -z"
warnings="$(zcat "$man" | groff -man -ww -z 2>&1)"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
echo "(no output: no warnings)"
LC_ALL=C zcat "$man" | LC_ALL=C grep -qP '[^\x00-\x7F]' && fail "the manual page is not ASCII"
text="$(zcat "$man" | groff -man -Tascii -P-cbou 2>/dev/null)"
for option in $("$tree/usr/bin/stemledger" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "the manual page does not describe $option"
done

answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/usr/bin/stemledger" --version)"
zcat "$tree/usr/share/doc/stemledger/changelog.gz" >"$work/changelog"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)"
[ "$answer" = "stemledger $version" ] || fail "stemledger --version says \"$answer\", the project is $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog's newest entry is not $version"
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, not $version"
zcat "$man" | grep -q "^\.TH .*\"Stemledger $version\"" || fail "the manual page's title line is not for $version"
echo "version $version: the program, the package, the changelog, the metainfo and the manual page"

# The fresh root, made once and copied for every run: the copy is changed, the cache never.
cache="/var/cache/stemledger-ci"
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
mirror="$(awk '
    function stanza() {
        if (!found && types ~ /[ \t]deb([ \t]|$)/ && (suites " ") ~ /[ \t]bookworm[ \t]/ && uri != "") {
            print uri; found = 1
        }
        types = suites = uri = ""
    }
    FNR == 1 || /^[ \t]*$/ { stanza() }
    /^Types:/ { types = $0 }
    /^Suites:/ { suites = $0 }
    /^URIs:/ { uri = $2 }
    END { stanza() }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
base="$cache/bookworm-minbase"
if [ "$(cat "$base.done" 2>/dev/null)" != "$mirror" ]; then
    echo "making a minimal Debian 12 root from $mirror (once; kept in $base)"
    rm -f "$base.done"
    for dir in "$base.new" "$base"; do
        ! mounted_below "$dir" || fail "something is mounted below $dir"
        rm -rf "$dir"
    done
    unshare --mount --propagation private debootstrap --variant=minbase bookworm "$base.new" "$mirror" \
        >"$work/debootstrap.log" 2>&1 || { tail -n 30 "$work/debootstrap.log"; fail "debootstrap failed"; }
    # Its own packages' files are not needed again: apt-get clean.
    rm -f "$base.new"/var/cache/apt/archives/*.deb
    mv "$base.new" "$base"
    echo "$mirror" >"$base.done"
fi
root="$work/root"
cp -a "$base" "$root"
# The packages downloaded before, so that a run fetches only what changed on the mirror.
mkdir -p "$cache/archives"
find "$cache/archives" -name '*.deb' -exec cp -l -n -t "$root/var/cache/apt/archives" {} + 2>/dev/null \
    || find "$cache/archives" -name '*.deb' -exec cp -n -t "$root/var/cache/apt/archives" {} +

unshare --mount --propagation private "$self" --inside-root "$root" "$deb" "$version" \
    "$build/tests/xclosewindow" "$build"

rm -rf "$cache/archives.new"
mkdir "$cache/archives.new"
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -l -t "$cache/archives.new" {} + 2>/dev/null \
    || find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -t "$cache/archives.new" {} +
rm -rf "$cache/archives"
mv "$cache/archives.new" "$cache/archives"

echo "PASS: the package, its installed tree and a fresh Debian 12 root ($((SECONDS - started)) s)"
