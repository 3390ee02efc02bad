#!/usr/bin/env bash
# Writes Arch Linux's PKGBUILD for a source release to standard output, from
# packaging/PKGBUILD.in: its version, its home page, the source tarball's checksum and the
# architectures that platforms.txt gives Arch Linux names.
# Usage: packaging/pkgbuild.sh SOURCE_TARBALL VERSION
set -euo pipefail
if (($# != 2)) || [[ ! -f $1 || -z $2 ]]; then
    echo 'usage: packaging/pkgbuild.sh SOURCE_TARBALL VERSION' >&2
    exit 2
fi
tarball=$(realpath "$1")
version=$2
cd "$(dirname "$0")/.."
# shellcheck source=packaging/lib/platforms.sh
. packaging/lib/platforms.sh
arches=$(platforms pacman | grep -vx -- - | tr '\n' ' ' | sed 's/ $//')
# shellcheck source=packaging/lib/version.sh
. packaging/lib/version.sh
homepage=$(project_homepage) || exit 1
sed -e "s/@VERSION@/$version/" -e "s/@ARCHES@/$arches/" -e "s|@HOMEPAGE_URL@|$homepage|" \
    -e "s/@SHA256@/$(sha256sum "$tarball" | cut -d' ' -f1)/" packaging/PKGBUILD.in
