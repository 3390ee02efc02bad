#!/usr/bin/env bash
# Makes DIR a sysroot of Debian's C library for the Debian architecture
# ARCH: the packages libc6-dev and libc6 of ARCH, at VERSION or else at the
# newest version that this machine's Debian release serves for ARCH, its
# security suite and its main suite alike (the mirror keeps the source of
# what they list), downloaded through an apt configuration of its own in
# DIR/apt, so that the system's stays as it is, and unpacked into
# DIR/root. DIR/debs keeps the packages; a VERSION that the suites no
# longer list stops it with one line, unless both packages of it are there
# already (from snapshot.debian.org, say). DIR/contents names, for each
# file of DIR/root, the package that holds it (the path under DIR/root, a
# tab, the .deb) and DIR/suite the Debian release, which
# packaging/notices.sh reads. A sysroot already made
# of the same packages is kept as it is.
# --suite SUITE takes them from another Debian release, SUITE and
# SUITE-security, on the same mirrors. --linker TRIPLET also puts into
# DIR/linker that release's binutils-TRIPLET for this machine, with the
# libraries it needs, and DIR/linker/bin/ld, which runs its ld through
# that release's own dynamic loader: a compiler given -BDIR/linker/bin/
# links with it. It puts nothing into the programs.
# Usage: packaging/sysroot.sh [--suite SUITE] [--linker TRIPLET] DIR ARCH [VERSION]
set -euo pipefail
usage() {
    echo 'usage: packaging/sysroot.sh [--suite SUITE] [--linker TRIPLET] DIR ARCH [VERSION]' >&2
    exit 2
}
suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
linker=
while (($# > 0)); do
    case $1 in
    --suite) (($# >= 2)) || usage; suite=$2 && shift 2 ;;
    --linker) (($# >= 2)) || usage; linker=$2 && shift 2 ;;
    *) break ;;
    esac
done
(($# == 2 || $# == 3)) || usage
dir=$(realpath -m "$1")
arch=$2
pinned=${3-}
apt=$dir/apt
export LC_ALL=C

die() {
    echo "sysroot: $*" >&2
    exit 1
}

[[ -n $suite ]] || die "/etc/os-release names no Debian release"
own=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
host=$(dpkg --print-architecture)
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc/preferences.d" "$dir/debs"
# shellcheck disable=SC2016 # apt's own $(FIELD)s
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
    'Origin: Debian' | awk -v own="$own" -v suite="$suite" -v arch="$arch${linker:+,$host}" '
        $2 == own || $2 == own "-security" { sub(own, suite, $2); print "deb [arch=" arch "] " $1 " " $2 " " $3 }' |
    sort -u >"$apt/sources.list"
[[ -s $apt/sources.list ]] || die "apt uses no Debian suite $own on this machine"
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::Etc::Preferences=$apt/etc/preferences" -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::State::Status=/dev/null" -o "Dir::Cache=$apt/cache"
    -o "APT::Architecture=$arch" -o "APT::Architectures=$arch${linker:+,$host}"
    -o Acquire::Check-Valid-Until=false -o Acquire::Check-Date=false
    -o APT::Sandbox::User="$(id -un)" -q)
apt-get "${options[@]}" update >"$apt/update.log" 2>&1 ||
    die "cannot read the indexes of $suite: $(tail -1 "$apt/update.log")"
packages=(libc6-dev libc6)
wanted=()
for package in "${packages[@]}"; do
    # The highest version of the suites: the security suite's, where it has one.
    version=$(apt-cache "${options[@]}" policy "$package" | sed -n 's/^ *Candidate: //p')
    [[ -n $version && $version != '(none)' ]] || die "$suite has no $package for $arch"
    [[ -z $pinned ]] || version=$pinned
    wanted+=("${package}_${version//:/%3a}_$arch.deb")
    [[ -f $dir/debs/${wanted[-1]} ]] && continue
    [[ -n $(apt-cache "${options[@]}" show "$package=$version" 2>/dev/null) ]] ||
        die "$suite and $suite-security serve no $package $version for $arch any more: put ${wanted[-1]} (from snapshot.debian.org) into $dir/debs"
    (cd "$dir/debs" && apt-get "${options[@]}" download "$package=$version" >"$apt/download.log" 2>&1) ||
        die "cannot download $package $version for $arch: $(tail -1 "$apt/download.log")"
done
# Packages of an older version go, and with them the root made of them.
for deb in "$dir"/debs/*.deb; do
    [[ " ${wanted[*]} " == *" ${deb##*/} "* ]] || rm "$deb"
done
made=$(printf '%s\n' "${wanted[@]}")
# The linker and what it needs, for this machine: the packages that it
# depends on, downloaded one by one, since installing them, even only to
# download them, takes the system's package lock.
if [[ -n $linker ]]; then
    mkdir -p "$dir/linker/debs"
    mapfile -t needed < <(apt-cache "${options[@]}" depends --recurse --no-recommends --no-suggests \
        --no-conflicts --no-breaks --no-replaces --no-enhances "binutils-$linker:$host" 2>"$apt/linker.log" |
        grep -v '^[ <]' | sort -u)
    ((${#needed[@]} > 0)) || die "$suite has no binutils-$linker for $host: $(tail -1 "$apt/linker.log")"
    rm -f "$dir"/linker/debs/*.deb
    (cd "$dir/linker/debs" && apt-get "${options[@]}" download "${needed[@]}" >"$apt/linker.log" 2>&1) ||
        die "cannot download binutils-$linker of $suite: $(tail -1 "$apt/linker.log")"
    made+=$'\n'$(cd "$dir/linker/debs" && printf 'linker %s\n' *.deb)
fi
[[ -f $dir/contents && $(cat "$dir/made-of" 2>/dev/null) == "$made" ]] && exit 0
if [[ -n $linker ]]; then
    rm -rf "$dir/linker/root" "$dir/linker/bin"
    mkdir -p "$dir/linker/root" "$dir/linker/bin"
    for deb in "$dir"/linker/debs/*.deb; do
        dpkg-deb -x "$deb" "$dir/linker/root"
    done
    ld=$dir/linker/root/usr/bin/$linker-ld.bfd
    interpreter=$(readelf -lW "$ld" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
    loader=$dir/linker/root$interpreter
    [[ -f $loader ]] || loader=$dir/linker/root/usr$interpreter
    [[ -f $loader ]] || die "binutils-$linker of $suite: no $interpreter for its ld"
    multiarch=$(gcc -print-multiarch)
    printf '#!/bin/sh\nexec %q --library-path %q %q "$@"\n' "$loader" \
        "$dir/linker/root/usr/lib/$multiarch:$dir/linker/root/lib/$multiarch" "$ld" >"$dir/linker/bin/ld"
    chmod +x "$dir/linker/bin/ld"
    "$dir/linker/bin/ld" --version >/dev/null || die "binutils-$linker of $suite: its ld does not run here"
fi
rm -rf "$dir/root" "$dir/contents"
mkdir "$dir/root"
for deb in "${wanted[@]}"; do
    dpkg-deb -x "$dir/debs/$deb" "$dir/root"
    dpkg-deb -c "$dir/debs/$deb" | awk -v deb="$dir/debs/$deb" '/^-/ { sub(/^\.\//, "", $6); print $6 "\t" deb }'
done >"$dir/contents.new"
# A release whose packages install into /usr alone (Debian 13's) has /lib
# as a link to usr/lib, where its linker scripts name /lib.
[[ -e $dir/root/lib || ! -d $dir/root/usr/lib ]] || ln -s usr/lib "$dir/root/lib"
# A link to an absolute path points into the sysroot instead
# (/lib64/ld64.so.2, which ppc64el's libc.so names).
find "$dir/root" -type l -lname '/*' | while read -r link; do
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir/root$(readlink "$link")")" "$link"
done
mv "$dir/contents.new" "$dir/contents"
echo "$suite" >"$dir/suite"
echo "$made" >"$dir/made-of"
