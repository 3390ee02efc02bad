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
# tab, the .deb), which packaging/notices.sh reads. A sysroot already made
# of the same packages is kept as it is.
# Usage: packaging/sysroot.sh DIR ARCH [VERSION]
set -euo pipefail
(($# == 2 || $# == 3)) || { echo 'usage: packaging/sysroot.sh DIR ARCH [VERSION]' >&2 && exit 2; }
dir=$(realpath -m "$1")
arch=$2
pinned=${3-}
apt=$dir/apt
export LC_ALL=C

die() {
    echo "sysroot: $*" >&2
    exit 1
}

suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
[[ -n $suite ]] || die "/etc/os-release names no Debian release"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/etc/preferences.d" "$dir/debs"
# shellcheck disable=SC2016 # apt's own $(FIELD)s
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
    'Origin: Debian' | awk -v suite="$suite" '$2 == suite || $2 == suite "-security" { print "deb [arch=ARCH] " $1 " " $2 " " $3 }' |
    sed "s/ARCH/$arch/" | sort -u >"$apt/sources.list"
[[ -s $apt/sources.list ]] || die "apt uses no Debian suite $suite on this machine"
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::Etc::Preferences=$apt/etc/preferences" -o "Dir::Etc::PreferencesParts=$apt/etc/preferences.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::State::Status=/dev/null" -o "Dir::Cache=$apt/cache"
    -o "APT::Architecture=$arch" -o "APT::Architectures=$arch"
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
[[ -f $dir/contents && $(cat "$dir/made-of" 2>/dev/null) == "$made" ]] && exit 0
rm -rf "$dir/root" "$dir/contents"
mkdir "$dir/root"
for deb in "${wanted[@]}"; do
    dpkg-deb -x "$dir/debs/$deb" "$dir/root"
    dpkg-deb -c "$dir/debs/$deb" | awk -v deb="$dir/debs/$deb" '/^-/ { sub(/^\.\//, "", $6); print $6 "\t" deb }'
done >"$dir/contents.new"
# A link to an absolute path points into the sysroot instead
# (/lib64/ld64.so.2, which ppc64el's libc.so names).
find "$dir/root" -type l -lname '/*' | while read -r link; do
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dir/root$(readlink "$link")")" "$link"
done
mv "$dir/contents.new" "$dir/contents"
echo "$made" >"$dir/made-of"
