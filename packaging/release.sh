#!/usr/bin/env bash
# Writes every release artefact into build/dist/, with SHA256SUMS over them
# and, where RELEASE_SIGNING_KEY names an OpenPGP key in gpg's keyring
# (which GNUPGHOME may point at), SHA256SUMS.asc, its detached signature:
# the source tarball, Arch Linux's PKGBUILD for it and its source RPM (from
# a git checkout);
# for each platform that platforms.txt gives an archive, its Debian and RPM
# packages, the archive of its programs and its setup program, where the
# table names them; the web page with the WebAssembly modules, as
# tally-tools-VERSION-web.zip; and Debian's source packages of the LGPL libraries
# linked into the programs, as packaging/sources.sh fetches them into
# build/sources/, every file of each (a file that the mirror does not serve
# stops the release, naming it). Every artefact passes packaging/check-release.sh before
# SHA256SUMS is written. Built again from the same commit, from a
# clone or from the source tarball, every artefact but the signature is
# the same bit for bit.
# Each platform is built by the preset dist with that platform's toolchain
# into build/dist-NAME, a cross platform's with the C library that
# packaging/sysroot.sh downloads into build/sysroot/ARCH; the script writes
# only those folders, build/sources/, build/npm-cache/, build/dist-stage/ and
# build/dist/, which is there only once every artefact is. A library of the builder's
# own (LIBC_DIR) is refused, since the release cannot ship its source.
# A refused release (uncommitted changes, a signing key gpg does not have, a
# table that does not read) changes nothing.
# Usage: [RELEASE_SIGNING_KEY=KEY] packaging/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# The packers take modes from the files they find, and the C library's
# formats from the locale.
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
unset LANGUAGE

die() {
    echo "release: $*" >&2
    exit 1
}

name=tally-tools
# A git checkout is one whose top folder this is; a source release
# unpacked inside some other checkout is not.
in_git=false
if prefix=$(git rev-parse --show-prefix 2>/dev/null) && [[ -z $prefix ]]; then
    in_git=true
    [[ -z $(git status --porcelain --untracked-files=no) ]] ||
        die 'uncommitted changes to tracked files: a release is made of a commit only'
fi

# The key is checked before anything is built; a passphrase is gpg-agent's
# business.
key=${RELEASE_SIGNING_KEY-}
if [[ -n $key ]]; then
    gpg --batch --list-secret-keys -- "$key" >/dev/null 2>&1 ||
        die "RELEASE_SIGNING_KEY: gpg has no secret key $key"
else
    echo 'release: RELEASE_SIGNING_KEY is not set: SHA256SUMS will not be signed'
fi

# The platforms released: those that platforms.txt gives an archive.
# shellcheck source=packaging/platforms.sh
. packaging/platforms.sh
# shellcheck source=packaging/dsc.sh
. packaging/dsc.sh
table=$(platforms name deb rpm archive packages setup) || exit 1
mapfile -t platforms < <(awk '$4 != "-"' <<<"$table")

stage=$PWD/build/dist-stage
dist=$PWD/build/dist
# What is downloaded stays here, for the next release.
sources=$PWD/build/sources
rm -rf "$stage" "$dist"
mkdir -p "$stage/out"

# Each sysroot of a cross platform's C library is made again, of the
# version that the mirror's main suite has today.
rm -f build/sysroot/*/made-of
# Every platform is configured before anything is built, so that a missing
# toolchain stops the release before it has made anything.
for line in "${platforms[@]}"; do
    read -r platform _ _ _ packages _ <<<"$line"
    log=$stage/configure-$platform.log
    if ! cmake --preset dist -B "build/dist-$platform" -DPLATFORM="$platform" \
        -DSOURCE_PACKAGES_DIR="$sources" --fresh >"$log" 2>&1; then
        [[ $packages != - ]] || packages='a C++ compiler'
        die "$platform: cannot configure; it needs ${packages//,/ } ($log)"
    fi
    [[ $platform != wasm32-wasi ]] || command -v npm >/dev/null ||
        die "$platform: its web page needs npm, for the browser WASI host"
done

read -r platform _ <<<"${platforms[0]}"
info=build/dist-$platform/release-info
version=$(sed -n 's/^version=//p' "$info")
SOURCE_DATE_EPOCH=$(sed -n 's/^source_date_epoch=//p' "$info")
[[ -n $SOURCE_DATE_EPOCH ]] || die 'no commit time: not a git checkout nor a source release'
export SOURCE_DATE_EPOCH
[[ $(head -1 packaging/changelog) == "$name ($version) "* ]] ||
    die "packaging/changelog: its newest entry is not version $version"

# Archive entries sorted, owned by root, with fixed modes and the commit
# time: tar sets it itself, since a tool such as faketime may shift the
# times that a file is given.
pack() {
    local dir=$1 archive=$2
    cmake -DSTAGE_DIR="$stage/$dir" -P packaging/file-times.cmake
    case $archive in
    *.tar.gz)
        tar --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rwX,go+rX,go-w \
            --mtime="@$SOURCE_DATE_EPOCH" \
            --format=gnu -C "$stage" -cf - "$dir" | gzip -9n >"$stage/out/$dir.tar.gz"
        ;;
    *.zip)
        (cd "$stage" && find "$dir" | sort | zip -X -9 -q -@ "$stage/out/$dir.zip")
        ;;
    *) die "platforms.txt: no way to pack $archive" ;;
    esac
}

if $in_git; then
    source_tarball=$name-$version.tar.gz
    git archive --format=tar --prefix="$name-$version/" HEAD | gzip -9n >"$stage/out/$source_tarball"
    # A PKGBUILD cannot be in the tarball whose checksum it carries.
    packaging/pkgbuild.sh "$stage/out/$source_tarball" "$version" >"$stage/out/PKGBUILD"
    # The source RPM that the RPM packages name.
    packaging/srpm.sh "$stage/out/$source_tarball" "$version" "$stage/out"
fi

build() {
    cmake --build "build/dist-$1" >>"$stage/build-$1.log" 2>&1 ||
        die "$1: the build failed ($stage/build-$1.log)"
}
for line in "${platforms[@]}"; do
    read -r platform _ <<<"$line"
    build "$platform"
done
# The corresponding source of every LGPL library that the programs are
# linked with, at the versions linked, goes into the release; the notices
# are made again, to list its files.
# A library that no package holds has no source that the release can ship.
for line in "${platforms[@]}"; do
    read -r platform _ <<<"$line"
    own=$(awk -F'\t' '$2 == "-" { print $1; exit }' "build/dist-$platform/notices/libraries")
    [[ -z $own ]] || die "$platform: $own is of no package: the release cannot ship its source"
done
mapfile -t wanted < <(for line in "${platforms[@]}"; do
    read -r platform _ <<<"$line"
    awk -F'\t' '$5 ~ /LGPL-[0-9.]+-(only|or-later)( AND| OR|\)|$)/ { print $3 "=" $4 }' \
        "build/dist-$platform/notices/libraries"
done | sort -u)
if ((${#wanted[@]} > 0)); then
    packaging/sources.sh "$sources" "${wanted[@]}" || exit 1
fi
for line in "${platforms[@]}"; do
    read -r platform _ <<<"$line"
    rm -rf "build/dist-$platform/notices"
    build "$platform"
done
for source in "${wanted[@]}"; do
    dsc=$(dsc_name "${source%%=*}" "${source#*=}")
    cp "$sources/$dsc" "$stage/out/"
    # Sources of several versions share their upstream tarball: each file
    # is copied once.
    dsc_files "$sources/$dsc" | while read -r file _; do
        [[ -f $stage/out/$file ]] || cp "$sources/$file" "$stage/out/"
    done
done

for line in "${platforms[@]}"; do
    read -r platform deb rpm archive _ setup <<<"$line"
    build=build/dist-$platform
    packages=$stage/packages-$platform
    formats=()
    [[ $deb == - ]] || formats+=(deb)
    [[ $rpm == - ]] || formats+=(rpm)
    for format in "${formats[@]}"; do
        (cd "$build" && cpack -G "${format^^}" -B "$packages" >"$packages.log" 2>&1) ||
            die "$platform: packing as .$format failed ($packages.log)"
        cp "$packages"/*."$format" "$stage/out/"
    done
    dir=$name-$version-${archive%%.*}
    cmake --install "$build" --strip --prefix "$stage/$dir" >/dev/null
    pack "$dir" "$archive"
    if [[ $setup != - ]]; then
        packaging/msi.sh "$stage/$dir" "$version" "$stage/out/$name-$version-$setup" \
            >"$stage/setup-$platform.log" 2>&1 ||
            die "$platform: the setup program failed ($stage/setup-$platform.log)"
    fi
done

# The web page, with the WebAssembly archive's modules and the browser WASI
# host at the version and integrity that package-lock.json pins, from npm's
# cache in build/npm-cache: the registry is asked only for what it lacks.
wasm=$name-$version-wasm32-wasi
if [[ -d $stage/$wasm ]]; then
    npm_cache=$PWD/build/npm-cache
    mkdir -p "$stage/npm"
    cp package.json package-lock.json "$stage/npm/"
    npm_ci() {
        (cd "$stage/npm" && npm ci --omit=dev --ignore-scripts --no-audit --no-fund \
            --no-update-notifier --cache "$npm_cache" "$@") >>"$stage/npm.log" 2>&1
    }
    npm_ci --offline || npm_ci || die "the browser WASI host: npm ci failed ($stage/npm.log)"
    SHIM=$stage/npm/node_modules/@bjorn3/browser_wasi_shim web/page.sh "$stage/$name-$version-web" \
        build/dist-wasm32-wasi "$stage/$wasm" >"$stage/web.log" 2>&1 ||
        die "the web page failed ($stage/web.log)"
    pack "$name-$version-web" web.zip
fi

# A release that fails a check of its artefacts is not made.
packaging/check-release.sh "$stage/out" >/dev/null || exit 1
(cd "$stage/out" && sha256sum -- * >"$stage/SHA256SUMS" && mv "$stage/SHA256SUMS" .)
if [[ -n $key ]]; then
    gpg --batch --yes --quiet --no-auto-check-trustdb --local-user "$key" --armor --detach-sign \
        --output "$stage/out/SHA256SUMS.asc" "$stage/out/SHA256SUMS" ||
        die "cannot sign SHA256SUMS with $key"
fi
mv "$stage/out" "$dist"
ls -l "$dist"
