#!/usr/bin/env bash
# Sets up what making the Debian package needs, builds the program alone in a build tree of its
# own with Debian's hardening flags (those of dpkg-buildflags with hardening=+all: fortified
# functions, stack protector, read-only relocations bound at start) and makes the package there.
#
#   scripts/package.sh [BUILD_DIR]   the package's build tree (default build-deb/); the package
#                                    is BUILD_DIR/stemledger_VERSION_ARCH.deb
#
# A package is made only with dpkg-shlibdeps, which gives it the libraries it needs as its
# dependencies: without them it installs and cannot start.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$top/build-deb}")"
"$top/scripts/setup.sh" package

fail() {
    echo "$0: $*" >&2
    exit 1
}
for tool in dpkg-shlibdeps dpkg-buildflags file; do
    command -v "$tool" >/dev/null || fail "no package made: $tool is missing (package $(
        [ "$tool" = file ] && echo file || echo dpkg-dev); scripts/setup.sh package installs it)"
done

flags() { (cd "$top" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEMLEDGER_WERROR=ON -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" --parallel

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
rm -f "$build"/stemledger_*.deb
log="$build/cpack.log"
(cd "$build" && cpack -G DEB) >"$log" 2>&1 || { cat "$log" >&2; fail "cpack -G DEB failed"; }
deb="$(echo "$build"/stemledger_"$version"_*.deb)"
[ -f "$deb" ] || { cat "$log" >&2; fail "cpack made no stemledger_${version}_*.deb"; }
# cpack goes on without dpkg-shlibdeps, or when it fails, and leaves the libraries out.
if grep -q 'dpkg-shlibdeps' "$log" && grep -qi 'not found\|failed\|error' "$log" \
    || ! dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'; then
    cat "$log" >&2
    depends="$(dpkg-deb -f "$deb" Depends)"
    rm -f "$deb"
    fail "no package made: dpkg-shlibdeps gave it no library dependencies (Depends: $depends)"
fi
echo "$deb"
