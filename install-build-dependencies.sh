#!/bin/sh
# Installs what building, testing and packaging the programs need, skipping
# what is already there. On Debian and Ubuntu it installs the packages with
# apt-get, through sudo when not run as root; elsewhere it only checks that
# the tools are there and names what is missing.
# Usage: ./install-build-dependencies.sh [--ci]
#   --ci  also what CI runs: the analysers, Valgrind, AFL++, the manual-page
#         and package linters, debootstrap for fresh Debian roots, Clang
#         with libc++, the compilers and emulators of every platform in
#         platforms.txt (cross-compilers, qemu-user, MinGW-w64, Wine and
#         Emscripten), npm, the release tools: rpmbuild, rpmlint,
#         reprotest with faketime and disorderfs, zip, gnupg; what
#         installs the release as users do: dnf, zypper, pacman with
#         makepkg, man-db, zsh; Chromium for the web page's tests; rsync,
#         which the pipeline's engine copies each job's tree with, and curl,
#         which publishes a release, and strace, which counts the reads of
#         a slow input. It also brings libc6-dev to apt's
#         candidate version, whose source the release can still fetch.
set -eu
me=$(basename "$0")
here=$(dirname "$0")

packages='cmake ninja-build g++ libgtest-dev file dpkg-dev'
ci_packages='clang-format clang-tidy cppcheck shellcheck valgrind groff-base mandoc afl++
    lintian licensecheck python3-debian devscripts debootstrap git rpm rpmlint reprotest faketime
    disorderfs zip
    clang libc++-dev libc++abi-dev libclang-rt-dev googletest unzip man-db gnupg dnf zypper
    pacman-package-manager makepkg libarchive-tools fakeroot zsh chromium rsync curl strace'
# What each platform needs, from the table of platforms.
# shellcheck source=packaging/lib/platforms.sh
. "$here/packaging/lib/platforms.sh"
table=$(PLATFORMS_TABLE=$here/platforms.txt platforms packages) || exit 1
ci_packages="$ci_packages $(printf '%s\n' "$table" | grep -v '^-$' | tr ',' '\n' | sort -u | tr '\n' ' ')"

case ${1-} in
--ci) packages="$packages $ci_packages" ;;
'') ;;
*)
    echo "usage: $me [--ci]" >&2
    exit 2
    ;;
esac

if ! command -v apt-get >/dev/null 2>&1; then
    [ "${1-}" != --ci ] || {
        echo "$me: --ci needs apt-get" >&2
        exit 1
    }
    missing=
    probe=$(mktemp -d)
    trap 'rm -rf "$probe"' EXIT
    printf 'cmake_minimum_required(VERSION 3.25)\n' >"$probe/version.cmake"
    cmake -P "$probe/version.cmake" >/dev/null 2>&1 || missing="$missing, CMake 3.25 or later"
    command -v ninja >/dev/null 2>&1 || missing="$missing, Ninja"
    cxx=${CXX:-c++}
    printf '#include <span>\nint main() {}\n' >"$probe/a.cpp"
    "$cxx" -std=c++20 -o "$probe/a" "$probe/a.cpp" >/dev/null 2>&1 ||
        missing="$missing, a C++20 compiler"
    printf '#include <gtest/gtest.h>\nint main() {}\n' >"$probe/b.cpp"
    "$cxx" -std=c++20 -fsyntax-only "$probe/b.cpp" >/dev/null 2>&1 ||
        missing="$missing, GoogleTest"
    if [ -n "$missing" ]; then
        echo "$me: please install ${missing#, }" >&2
        exit 1
    fi
    exit 0
fi

missing=
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $p"
done
# The WebAssembly tests take Node 24 from npm, which a Node of the system's
# own may have brought already.
if [ "${1-}" = --ci ] && ! command -v npm >/dev/null 2>&1; then
    missing="$missing npm"
fi
# The release ships the source of the C library that its programs are
# linked with, which Debian's mirror serves for its newest version only: the
# library is brought to the version that apt would install.
if [ "${1-}" = --ci ]; then
    installed=$(dpkg-query -W -f='${Version}' libc6-dev 2>/dev/null || true)
    candidate=$(apt-cache policy libc6-dev 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [ -z "$installed" ] || [ -z "$candidate" ] || [ "$candidate" = "(none)" ] ||
        [ "$installed" = "$candidate" ] || missing="$missing libc6-dev"
fi
[ -n "$missing" ] || exit 0

sudo=
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || {
        echo "$me: run as root, or install sudo, to install:$missing" >&2
        exit 1
    }
    sudo=sudo
fi

echo "$me: installing$missing"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
# The package lists need fetching on a fresh system, or when one of the
# packages is not in them.
update=false
ls /var/lib/apt/lists/*_Packages >/dev/null 2>&1 || update=true
for p in $missing; do
    apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]' || update=true
done
if $update && ! $sudo apt-get update -q >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
# shellcheck disable=SC2086 # one word a package
if ! $sudo apt-get install -y -q --no-install-recommends $missing </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
echo "$me: installed$missing"
