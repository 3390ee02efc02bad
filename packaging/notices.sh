#!/usr/bin/env bash
# Writes the notices of what a static link put into the programs, from the
# link maps that the linker wrote (-Map): each archive that gave the link a
# member, the Debian package that holds it, the source package and version
# it was built from, and that package's copyright file. Into OUT:
#   libraries             a line each: archive, package, source, version,
#                         licence (tab-separated)
#   built-using           the sources and versions, as Debian's Built-Using
#   licence               an SPDX expression of everything in the programs
#   THIRD-PARTY-NOTICES   the notices, with the full texts of the licences
#                         that the copyright files refer to
#   copyright             the notices as the Debian package's machine-
#                         readable copyright file, which refers to
#                         /usr/share/common-licenses/ for those texts
# A source package is the one a native package was built from, or the one
# that a cross package's Built-Using names for its library (libc6-dev-
# armhf-cross: glibc, as libc6-dev). With SOURCES, a folder that holds the
# Debian source packages of the LGPL libraries (packaging/sources.sh), the
# notices list their files and name those that the folder lacks.
# Usage: packaging/notices.sh OUT VERSION LICENSE SOURCES|- MAP...
set -euo pipefail
(($# >= 5)) || { echo 'usage: packaging/notices.sh OUT VERSION LICENSE SOURCES|- MAP...' >&2 && exit 2; }
out=$1 version=$2 licence_file=$3 sources=$4
shift 4
here=$(dirname "$0")
# shellcheck source=packaging/lib/dsc.sh
. "$here/lib/dsc.sh"
mkdir -p "$out"
export LC_ALL=C

die() {
    echo "notices: $*" >&2
    exit 1
}

# The archives that gave members: the map's first section lists each
# member as ARCHIVE(MEMBER) at the start of a line, which no other line of
# a map is, whatever language the linker writes its headings in.
mapfile -t archives < <(for map in "$@"; do
    awk '/^\/[^ (]*\.a\(/ { sub(/\(.*/, ""); print }' "$map"
done | sort -u | while read -r path; do realpath "$path"; done | sort -u)
((${#archives[@]} > 0)) || die "no archive gave the link a member: $*"

# Without Debian's package database (on Arch Linux, say) the notices can
# only name the archives; the libraries' own packages carry their licences.
if ! command -v dpkg-query >/dev/null; then
    echo "notices: no dpkg-query: the notices name the archives linked in, not their packages" >&2
    {
        echo "Third-party notices of tally-tools $version"
        echo
        echo 'The programs are linked statically: besides their own code, which is'
        echo 'under the ISC licence below, they contain parts of these libraries, as'
        echo 'the link itself recorded them. Their packages on the machine that built'
        echo 'the programs carry their licences.'
        echo
        printf '  %s\n' "${archives[@]}"
        echo
        echo "==== tally-tools $version"
        echo
        cat "$licence_file"
    } >"$out/THIRD-PARTY-NOTICES"
    printf '%s\t-\t-\t-\t-\n' "${archives[@]##*/}" >"$out/libraries"
    : >"$out/built-using"
    echo ISC >"$out/licence"
    cp "$out/THIRD-PARTY-NOTICES" "$out/copyright"
    exit 0
fi

licence_of() {
    awk -v source="$1" '!/^#/ && $1 == source { $1 = ""; sub(/^ +/, ""); print; exit }' "$here/licences.txt"
}

: >"$out/libraries.new"
for archive in "${archives[@]}"; do
    package=$(dpkg-query -S "$archive" 2>/dev/null | awk -F': ' '!/^diversion/ { print $1; exit }') ||
        true
    [[ -n $package ]] || die "$archive: no package holds it"
    package=${package%%:*}
    built_using=$(dpkg-query -W -f '${Built-Using}' "$package")
    if [[ -n $built_using ]]; then
        # A cross package names the sources it was built from; its library
        # is the one that the native package of the same name comes from.
        native=$(sed -E 's/-[a-z0-9]+-cross$//' <<<"$package")
        if [[ $built_using == *,* ]]; then
            source=$(dpkg-query -W -f '${source:Package}' "$native" 2>/dev/null ||
                apt-cache show --no-all-versions "$native" 2>/dev/null |
                awk '/^Source:/ { print $2; exit } /^Package:/ { p = $2 } END { }')
            [[ -n $source ]] || source=$native
        else
            source=${built_using%% *}
        fi
        source_version=$(tr ',' '\n' <<<"$built_using" |
            sed -nE "s/^ *$source \(= ([^)]+)\) *$/\1/p")
        [[ -n $source_version ]] || die "$archive: $package's Built-Using names no $source: $built_using"
    else
        source=$(dpkg-query -W -f '${source:Package}' "$package")
        source_version=$(dpkg-query -W -f '${source:Version}' "$package")
    fi
    licence=$(licence_of "$source")
    [[ -n $licence ]] || die "$archive: the licence of $source is not in packaging/licences.txt"
    printf '%s\t%s\t%s\t%s\t%s\n' "$(basename "$archive")" "$package" "$source" "$source_version" \
        "$licence" >>"$out/libraries.new"
done
sort -u "$out/libraries.new" >"$out/libraries"
rm "$out/libraries.new"

# One line a source package: name, version, licence.
sources_used=$(cut -f3- "$out/libraries" | sort -u)
awk -F'\t' '{ print $1 " (= " $2 ")" }' <<<"$sources_used" | paste -sd, - | sed 's/,/, /g' \
    >"$out/built-using"
{
    printf 'ISC'
    cut -f3 <<<"$sources_used" | sort -u | while read -r expression; do
        [[ $expression == *' AND '* ]] && expression="($expression)"
        printf ' AND %s' "$expression"
    done
    echo
} >"$out/licence"
packages=$(cut -f2 "$out/libraries" | sort -u)

# What the notices say of the corresponding source of each LGPL library.
corresponding_source() {
    local name version dsc file size sum
    while IFS=$'\t' read -r name version licence; do
        [[ $licence == *LGPL* ]] || continue
        dsc=$(dsc_name "$name" "$version")
        # Until the release has fetched them, the folder may lack them.
        if [[ $sources == - || ! -f $sources/$dsc ]]; then
            echo "  $name $version: Debian's source package $dsc and the files"
            echo "  it lists; a release of tally-tools holds them beside its packages."
            continue
        fi
        echo "  $name $version: Debian's source package $dsc and the files it lists:"
        while read -r file size sum; do
            if [[ -f $sources/$file ]]; then
                echo "    $file"
            else
                echo "    $file: not served by Debian's mirror when this release was made;"
                echo "      Debian's snapshot archive holds it: $size bytes, SHA-256"
                echo "      $sum"
            fi
        done < <(dsc_files "$sources/$dsc")
    done <<<"$sources_used"
}

summary() {
    cat <<EOF
The programs of tally-tools $version (halving_tally, time_budget and
square_sum) are linked statically: besides their own code, which is under
the ISC licence below, they contain parts of the libraries listed here, as
the link itself recorded them. Each archive comes from a Debian package of
the machine that built the programs, made from the Debian source package
and version named beside it.

EOF
    while IFS=$'\t' read -r archive package name source_version licence; do
        printf '  %s, of the package %s\n    from %s %s, %s\n' "$archive" "$package" "$name" \
            "$source_version" "$licence"
    done <"$out/libraries"
    grep -q LGPL <<<"$sources_used" || return 0
    cat <<EOF

Relinking: the source release tally-tools-$version.tar.gz, published with
these programs, is their complete source. Built from it as its README says,
with a changed library in the compiler's search path (for instance
-DCMAKE_EXE_LINKER_FLAGS=-L/path/to/changed/library), the programs are
linked again with that library, as section 6a of the GNU Lesser General
Public License, version 2.1, allows a user to.

The corresponding source of each library under the GNU Lesser General
Public License is in the same release, beside the packages:
EOF
    corresponding_source
}

# Lines of a file and a name for it: each file once, headed by its names.
once() {
    sort -t$'\t' -k1,1 -k2,2 | awk -F'\t' '
        $1 != file { if (file != "") print file "\t" names; file = $1; names = $2; next }
        { names = names ", " $2 }
        END { if (file != "") print file "\t" names }' |
        while IFS=$'\t' read -r file names; do
            echo
            if [[ $names == "$file" ]]; then
                echo "==== $file"
            else
                echo "==== $file, $1 $names"
            fi
            echo
            cat "$file"
        done
}

copyright_file() {
    local file=/usr/share/doc/$1/copyright
    [[ -f $file ]] || die "$1: no $file"
    printf '%s\n' "$file"
}

{
    echo "Third-party notices of tally-tools $version"
    echo
    summary
    echo
    echo 'Below: the licence of tally-tools; the copyright file of each package'
    echo 'above, as the build machine has it; and the full text of each licence'
    echo 'that those files refer to in /usr/share/common-licenses/.'
    echo
    echo "==== tally-tools $version"
    echo
    cat "$licence_file"
    # Packages of one source often share a copyright file, and names in
    # common-licenses are often links to one text: each text is given once,
    # under all its names.
    for package in $packages; do
        printf '%s\t%s\n' "$(realpath "$(copyright_file "$package")")" "$package"
    done | once "of the packages"
    for package in $packages; do
        grep -oE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$(copyright_file "$package")"
    done | sort -u | while read -r text; do
        [[ -f $text ]] || die "$text: referred to, but not on this machine"
        printf '%s\t%s\n' "$(realpath "$text")" "$text"
    done | once "for"
} >"$out/THIRD-PARTY-NOTICES"

# Text as a field of a Debian control file: each line indented, an empty
# one a dot.
field_text() {
    sed -e 's/^[[:space:]]*$/./' -e 's/^/ /'
}
{
    echo 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
    echo 'Upstream-Name: tally-tools'
    echo 'Upstream-Contact: tally tools developers <maintainers@tally-tools.invalid>'
    echo "Source: tally-tools-$version.tar.gz, the source release published with this"
    echo ' package, which also holds the corresponding source of the libraries below.'
    echo 'Comment:'
    summary | field_text
    echo
    echo 'Files: *'
    sed -n 's/^Copyright (c) /Copyright: /p' "$licence_file" | head -1
    echo 'License: ISC'
    sed '1,/^$/d' "$licence_file" | field_text
    echo
    echo 'Files: usr/bin/*'
    sed -n 's/^Copyright (c) /Copyright: /p' "$licence_file" | head -1
    echo "  and the holders that Debian's copyright files below name"
    echo "License: $(cat "$out/licence")"
    echo 'Comment: The programs contain parts of these libraries:'
    while IFS=$'\t' read -r name source_version licence; do
        echo " ."
        echo " $name $source_version ($licence):"
        awk -F'\t' -v n="$name" '$3 == n { print "  " $1 " of " $2 }' "$out/libraries" | field_text
        while read -r package; do
            echo " ."
            echo " $(copyright_file "$package"), of $package:"
            echo " ."
            field_text <"$(copyright_file "$package")"
        done < <(awk -F'\t' -v n="$name" '$3 == n { print $2 }' "$out/libraries" | sort -u)
    done <<<"$sources_used"
    while IFS=$'\t' read -r name licence; do
        echo
        echo "License: $licence"
        echo " On Debian systems, the full texts of the licences that Debian's copyright"
        echo " file of $name refers to are in:"
        awk -F'\t' -v n="$name" '$3 == n { print $2 }' "$out/libraries" | sort -u | while read -r package; do
            grep -oE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$(copyright_file "$package")"
        done | sort -u | sed 's/^/  /' | field_text
    done < <(cut -f1,3 <<<"$sources_used" | sort -u -t$'\t' -k2,2)
} >"$out/copyright"
