#!/usr/bin/env bash
# Writes every release artefact into build/dist/, with SHA256SUMS over them:
# the source tarball (from a git checkout), Debian and RPM packages for
# amd64 and arm64, static programs for any Linux on x86-64 and arm64, and
# the Windows ZIP. Built again from the same commit, from a clone or from
# the source tarball, every artefact is the same bit for bit.
# Usage: packaging/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The packers take modes from the files they find, and the C library's
# formats from the locale.
umask 022
export LC_ALL=C.UTF-8 TZ=UTC

name=tally-tools
version=$(sed -n 's/^ *VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt | head -1)
# A source release unpacked inside some other git checkout is not one.
in_git=false
[[ $(git rev-parse --show-toplevel 2>/dev/null) != "$PWD" ]] || in_git=true
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(cat packaging/source-date-epoch)
    if ! [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
        $in_git || { echo "release: no commit time: not a git checkout nor a source release" >&2; exit 1; }
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    fi
fi
export SOURCE_DATE_EPOCH

dist=$PWD/build/dist
work=$PWD/build/release
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work/stage"

build() {
    local dir=$work/$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$dir" >/dev/null
}
# Archive entries sorted, owned by root, with fixed modes and the commit time.
tarball() {
    tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
        --mode=u+rwX,go+rX,go-w --format=gnu -C "$work/stage" -cf - "$1" | gzip -9n >"$dist/$1.tar.gz"
}

if $in_git; then
    git archive --format=tar --prefix="$name-$version/" HEAD | gzip -9n >"$dist/$name-$version.tar.gz"
fi

for arch in x86_64 arm64; do
    toolchain=()
    [[ $arch == x86_64 ]] || toolchain=(--toolchain cmake/aarch64-linux-gnu.cmake)

    build "linux-$arch" "${toolchain[@]}"
    (cd "$work/linux-$arch" && cpack -G 'DEB;RPM' -B "$work/packages-$arch" >/dev/null)
    cp "$work/packages-$arch"/*.deb "$work/packages-$arch"/*.rpm "$dist/"

    build "static-$arch" -DENABLE_STATIC=ON "${toolchain[@]}"
    cmake --install "$work/static-$arch" --strip --prefix "$work/stage/$name-$version-linux-$arch" >/dev/null
    tarball "$name-$version-linux-$arch"
done

build windows --toolchain cmake/mingw-w64-x86_64.cmake
zipped=$name-$version-windows-x86_64
cmake --install "$work/windows" --strip --prefix "$work/stage/$zipped" >/dev/null
find "$work/stage/$zipped" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$work/stage" && find "$zipped" | sort | zip -X -9 -q -@ "$dist/$zipped.zip")

(cd "$dist" && sha256sum -- * >"$work/SHA256SUMS" && mv "$work/SHA256SUMS" .)
ls -l "$dist"
