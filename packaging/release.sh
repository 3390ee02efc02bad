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
# The release is made of parts, which CI makes in jobs of their own:
# --platform NAME writes one platform's artefacts, with the source packages
# of the libraries linked into its programs, into build/parts/NAME;
# --source the source tarball, the PKGBUILD and the source RPM into
# build/parts/source;
# --assemble puts the parts together into build/dist, checked, summed and
# signed. With no option it makes every part, then the release.
# Each platform is built by the preset dist with that platform's toolchain
# into build/dist-NAME, a cross platform's with the C library that
# packaging/sysroot.sh downloads into build/sysroot/ARCH; the script writes
# only those folders, build/sources/, build/npm-cache/, build/dist-stage/,
# build/parts/ and build/dist/, which is there only once every artefact is. A library of the
# builder's own (LIBC_DIR) is refused, since the release cannot ship its
# source.
# A refused release (uncommitted changes, a signing key gpg does not have, a
# table that does not read) changes nothing. Where CMakeLists.txt's home
# page and contact, which the notices' written offer names, are still
# placeholders, it says so.
# Usage: [RELEASE_SIGNING_KEY=KEY] packaging/release.sh [--assemble]
#        packaging/release.sh --platform NAME | --source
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
usage() {
    echo 'usage: [RELEASE_SIGNING_KEY=KEY] packaging/release.sh [--assemble]' >&2
    echo '       packaging/release.sh --platform NAME | --source' >&2
    exit 2
}
mode=all
case ${1-} in
'') ;;
--assemble | --source)
    (($# == 1)) || usage
    mode=${1#--}
    ;;
--platform)
    if (($# != 2)) || [[ -z $2 ]]; then usage; fi
    mode=platform
    ;;
*) usage ;;
esac

name=tally-tools
# A git checkout is one whose top folder this is; a source release
# unpacked inside some other checkout is not.
in_git=false
if prefix=$(git rev-parse --show-prefix 2>/dev/null) && [[ -z $prefix ]]; then
    in_git=true
    [[ -z $(git status --porcelain --untracked-files=no) ]] ||
        die 'uncommitted changes to tracked files: a release is made of a commit only'
fi
[[ $in_git == true || $mode != source ]] || die '--source: not a git checkout'

# The key is checked before anything is built; a passphrase is gpg-agent's
# business.
key=${RELEASE_SIGNING_KEY-}
if [[ $mode == all || $mode == assemble ]]; then
    if [[ -n $key ]]; then
        gpg --batch --list-secret-keys -- "$key" >/dev/null 2>&1 ||
            die "RELEASE_SIGNING_KEY: gpg has no secret key $key"
    else
        echo 'release: RELEASE_SIGNING_KEY is not set: SHA256SUMS will not be signed'
    fi
fi

# The platforms released: those that platforms.txt gives an archive.
# shellcheck source=packaging/lib/platforms.sh
. packaging/lib/platforms.sh
# shellcheck source=packaging/lib/dsc.sh
. packaging/lib/dsc.sh
# shellcheck source=packaging/lib/version.sh
. packaging/lib/version.sh
table=$(platforms name deb rpm archive packages setup) || exit 1
mapfile -t platforms < <(awk '$4 != "-"' <<<"$table")
if [[ $mode == platform ]]; then
    mapfile -t platforms < <(awk -v p="$2" '$1 == p' <<<"$table" | awk '$4 != "-"')
    ((${#platforms[@]} == 1)) || die "$2: no platform that platforms.txt gives an archive"
fi
version=$(project_version) || exit 1
# The address that the notices' written offer and the packages name.
homepage=$(project_homepage) && contact=$(project_contact) || exit 1
if project_placeholder; then
    echo "release: CMakeLists.txt's HOMEPAGE_URL $homepage and PROJECT_CONTACT $contact" \
        'hold a placeholder, which the written offer and the packages name: set them before publishing'
fi

stage=$PWD/build/dist-stage
dist=$PWD/build/dist
parts=$PWD/build/parts
# What is downloaded stays here, for the next release.
sources=$PWD/build/sources
case $mode in
all) rm -rf "$stage" "$dist" "$parts" ;;
assemble) rm -rf "$stage/out" "$dist" ;;
esac
mkdir -p "$stage" "$parts"
# Each sysroot of a cross platform's C library is made again, of the
# newest version that the mirror's security and main suites have today.
[[ $mode == source || $mode == assemble ]] || rm -f build/sysroot/*/made-of
# Every platform is configured before anything is built, so that a missing
# toolchain stops the release before it has made anything.
[[ $mode == source || $mode == assemble ]] || for line in "${platforms[@]}"; do
    read -r platform _ _ _ packages _ <<<"$line"
    log=$stage/configure-$platform.log
    if ! cmake --preset dist -B "build/dist-$platform" -DPLATFORM="$platform" \
        -DSOURCE_PACKAGES_DIR="$sources" --fresh >"$log" 2>&1; then
        [[ $packages != - ]] || packages='a C++ compiler'
        die "$platform: cannot configure; it needs ${packages//,/ } ($log)"
    fi
    [[ $platform != wasm32-wasi ]] || command -v npm >/dev/null ||
        die "$platform: its web page needs npm, for the browser WASI host"
    [[ $(sed -n 's/^version=//p' "build/dist-$platform/release-info") == "$version" ]] ||
        die "build/dist-$platform: not of version $version"
    SOURCE_DATE_EPOCH=$(sed -n 's/^source_date_epoch=//p' "build/dist-$platform/release-info")
    [[ -n $SOURCE_DATE_EPOCH ]] || die 'no commit time: not a git checkout nor a source release'
    export SOURCE_DATE_EPOCH
done
[[ $(head -1 packaging/changelog) == "$name ($version) "* ]] ||
    die "packaging/changelog: its newest entry is not version $version"

# Archive entries sorted, owned by root, with fixed modes and the commit
# time: tar sets it itself, since a tool such as faketime may shift the
# times that a file is given.
pack() {
    local dir=$1 archive=$2 out=$3
    cmake -DSTAGE_DIR="$stage/$dir" -P packaging/file-times.cmake
    case $archive in
    *.tar.gz)
        tar --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rwX,go+rX,go-w \
            --mtime="@$SOURCE_DATE_EPOCH" \
            --format=gnu -C "$stage" -cf - "$dir" | gzip -9n >"$out/$dir.tar.gz"
        ;;
    *.zip)
        (cd "$stage" && find "$dir" | sort | zip -X -9 -q -@ "$out/$dir.zip")
        ;;
    *) die "platforms.txt: no way to pack $archive" ;;
    esac
}
# A part is written beside its place and moved there whole.
part_start() {
    rm -rf "${parts:?}/$1" "$parts/$1.new"
    mkdir -p "$parts/$1.new"
}
part_end() {
    mv "$parts/$1.new" "$parts/$1"
}

# The notice of the browser WASI host, from its package.json and
# package-lock.json: its version, licence and where its source is.
shim_notice() {
    local shim=$1 version licence repository resolved integrity
    read -r version repository licence < <(node -e '
        const p = require(process.argv[1]);
        const from = (p.repository && p.repository.url) || p.homepage;
        console.log(p.version, String(from).replace(/^git\+/, ""), p.license);' "$shim/package.json") ||
        die "$shim/package.json: cannot read it"
    read -r resolved integrity < <(node -e '
        const p = require(process.argv[1]).packages["node_modules/@bjorn3/browser_wasi_shim"];
        const tarball = "https://registry.npmjs.org/@bjorn3/browser_wasi_shim/-/browser_wasi_shim-";
        console.log(p.resolved || tarball + p.version + ".tgz", p.integrity);' "$PWD/package-lock.json") ||
        die 'package-lock.json: no @bjorn3/browser_wasi_shim'
    cat <<EOF

==== @bjorn3/browser_wasi_shim $version

The web page holds, in browser_wasi_shim/, the JavaScript of the npm
package @bjorn3/browser_wasi_shim $version as the package ships it,
under $licence; the licences' texts are beside it, in
browser_wasi_shim/LICENSE-MIT and browser_wasi_shim/LICENSE-APACHE. Its
source is the npm package,
  $resolved
  ($integrity),
built from its project's repository, $repository.
EOF
}
web_page() {
    local modules=$1 out=$2 npm_cache=$PWD/build/npm-cache
    rm -rf "$stage/npm" "${stage:?}/$name-$version-web"
    mkdir -p "$stage/npm"
    cp package.json package-lock.json "$stage/npm/"
    npm_ci() {
        (cd "$stage/npm" && npm ci --omit=dev --ignore-scripts --no-audit --no-fund \
            --no-update-notifier --cache "$npm_cache" "$@") >>"$stage/npm.log" 2>&1
    }
    npm_ci --offline || npm_ci || die "the browser WASI host: npm ci failed ($stage/npm.log)"
    # The page's notices are the modules' with the browser WASI host's,
    # which the page holds beside them.
    local shim=$stage/npm/node_modules/@bjorn3/browser_wasi_shim prefix=$stage/web-prefix
    rm -rf "$prefix" && cp -a "$modules" "$prefix"
    shim_notice "$shim" >>"$prefix/share/doc/$name/THIRD-PARTY-NOTICES"
    SHIM=$shim web/page.sh "$stage/$name-$version-web" build/dist-wasm32-wasi "$prefix" \
        >"$stage/web.log" 2>&1 || die "the web page failed ($stage/web.log)"
    pack "$name-$version-web" web.zip "$out"
}
source_part() {
    local tarball=$name-$version.tar.gz out=$parts/source.new
    # The commit time, as the configured project takes it.
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
    export SOURCE_DATE_EPOCH
    part_start source
    git archive --format=tar --prefix="$name-$version/" HEAD | gzip -9n >"$out/$tarball"
    # A PKGBUILD cannot be in the tarball whose checksum it carries.
    packaging/pkgbuild.sh "$out/$tarball" "$version" >"$out/PKGBUILD" || exit 1
    # The source RPM that the RPM packages name.
    packaging/srpm.sh "$out/$tarball" "$version" "$out" || exit 1
    part_end source
}

build() {
    cmake --build "build/dist-$1" >>"$stage/build-$1.log" 2>&1 ||
        die "$1: the build failed ($stage/build-$1.log)"
}
# A platform's artefacts, with the corresponding source of every LGPL
# library that its programs are linked with, at the versions linked; the
# notices are made again, to list its files.
platform_part() {
    local platform deb rpm archive setup build packages formats format dir wanted source dsc own
    local out=$parts/$1.new
    read -r platform deb rpm archive _ setup <<<"$2"
    build=build/dist-$platform
    part_start "$platform"
    build "$platform"
    # A library that no package holds has no source that the release can ship.
    own=$(awk -F'\t' '$2 == "-" { print $1; exit }' "$build/notices/libraries")
    [[ -z $own ]] || die "$platform: $own is of no package: the release cannot ship its source"
    mapfile -t wanted < <(awk -F'\t' '$5 ~ /LGPL-[0-9.]+-(only|or-later)( AND| OR|\)|$)/ { print $3 "=" $4 }' \
        "$build/notices/libraries" | sort -u)
    if ((${#wanted[@]} > 0)); then
        packaging/sources.sh "$sources" "${wanted[@]}" || exit 1
    fi
    rm -rf "$build/notices"
    build "$platform"
    for source in "${wanted[@]}"; do
        dsc=$(dsc_name "${source%%=*}" "${source#*=}")
        cp "$sources/$dsc" "$out/"
        # Sources of several versions share their upstream tarball: each
        # file is copied once.
        while read -r file _; do
            [[ -f $out/$file ]] || cp "$sources/$file" "$out/"
        done < <(dsc_files "$sources/$dsc")
    done

    packages=$stage/packages-$platform
    formats=()
    [[ $deb == - ]] || formats+=(deb)
    [[ $rpm == - ]] || formats+=(rpm)
    for format in "${formats[@]}"; do
        rm -rf "$packages"
        (cd "$build" && cpack -G "${format^^}" -B "$packages" >"$packages.log" 2>&1) ||
            die "$platform: packing as .$format failed ($packages.log)"
        cp "$packages"/*."$format" "$out/"
    done
    dir=$name-$version-${archive%%.*}
    rm -rf "${stage:?}/$dir"
    cmake --install "$build" --strip --prefix "$stage/$dir" >/dev/null
    pack "$dir" "$archive" "$out"
    if [[ $setup != - ]]; then
        packaging/msi.sh "$stage/$dir" "$version" "$out/$name-$version-$setup" \
            >"$stage/setup-$platform.log" 2>&1 ||
            die "$platform: the setup program failed ($stage/setup-$platform.log)"
    fi
    # The web page, with the WebAssembly archive's modules and the browser
    # WASI host at the version and integrity that package-lock.json pins,
    # from npm's cache in build/npm-cache: the registry is asked only for
    # what it lacks.
    [[ $platform != wasm32-wasi ]] || web_page "$stage/$dir" "$out"
    part_end "$platform"
}

case $mode in
source) source_part ;;
platform) platform_part "$2" "${platforms[0]}" ;;
all)
    ! $in_git || source_part
    for line in "${platforms[@]}"; do
        platform_part "${line%% *}" "$line"
    done
    ;;
esac
[[ $mode == all || $mode == assemble ]] || { ls -l "$parts/${2:-source}" && exit 0; }

# The release: every part, with the source packages that several of them
# hold once.
mkdir "$stage/out"
chosen=()
if $in_git; then
    [[ -d $parts/source ]] || source_part
    chosen+=(source)
fi
for line in "${platforms[@]}"; do
    platform=${line%% *}
    [[ -d $parts/$platform ]] ||
        die "build/parts/$platform: missing; packaging/release.sh --platform $platform makes it"
    chosen+=("$platform")
done
for part in "${chosen[@]}"; do
    for file in "$parts/$part"/*; do
        out=$stage/out/$(basename "$file")
        [[ ! -e $out ]] || cmp -s "$file" "$out" || die "$file differs from another part's"
        cp "$file" "$out"
    done
done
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
