#!/usr/bin/env bash
# Writes the source RPM of a source release into DIR, from the RPM build
# recipe packaging/tally-tools-rpm.in with the version and the home page of
# CMakeLists.txt, its contact as the packager, and
# packaging/changelog as its %changelog: tally-tools-VERSION-1.src.rpm,
# the SourceRPM that the release's RPM packages name. It is the same bit
# for bit when made again at the same SOURCE_DATE_EPOCH.
# Usage: SOURCE_DATE_EPOCH=TIME packaging/srpm.sh SOURCE_TARBALL VERSION DIR
set -euo pipefail
if (($# != 3)) || [[ -z ${SOURCE_DATE_EPOCH-} ]]; then
    echo 'usage: SOURCE_DATE_EPOCH=TIME packaging/srpm.sh SOURCE_TARBALL VERSION DIR' >&2
    exit 2
fi
tarball=$(realpath "$1") version=$2 out=$(realpath "$3")
cd "$(dirname "$0")/.."
# shellcheck source=packaging/lib/version.sh
. packaging/lib/version.sh
homepage=$(project_homepage) && contact=$(project_contact) || exit 1
# The package records its %prep with the folders it was made in: a fixed
# one, held while in use.
top=/tmp/tally-tools-srpm.$(id -u)
exec 9>"$top.lock"
flock 9
rm -rf "$top"
trap 'rm -rf "$top"' EXIT
mkdir -p "$top/SOURCES" "$top/recipe" "$top/SRPMS"
cp "$tarball" "$top/SOURCES/"
# rpmbuild keeps the recipe in the source RPM under this name, which
# the tools that unpack a source RPM look for.
recipe=$top/recipe/tally-tools.spec
{
    sed -e "s/@VERSION@/$version/" -e "s|@HOMEPAGE_URL@|$homepage|" packaging/tally-tools-rpm.in
    echo '%changelog'
    awk -v release=1 -v contact="$contact" -f packaging/rpm-changelog.awk packaging/changelog
} >"$recipe"
touch -d "@$SOURCE_DATE_EPOCH" "$recipe" "$top/SOURCES"/*
rpmbuild -bs --define "_topdir $top" --define '_buildhost tally-tools' --define "packager $contact" \
    --define 'use_source_date_epoch_as_buildtime 1' --define 'clamp_mtime_to_source_date_epoch 1' \
    "$recipe" >"$top/log" 2>&1 || {
    cat "$top/log" >&2
    exit 1
}
cp "$top/SRPMS/tally-tools-$version-1.src.rpm" "$out/"
