#!/usr/bin/env bash
# Writes the notices of what a static link put into the programs, from the
# link maps that the linker wrote (-Map): each archive that gave the link a
# member, the Debian package that holds it, the source package and version
# it was built from, and that package's copyright file. Into OUT:
#   members               a line each member that the link took, and each
#                         start file: path, name
#   member-licences       their licences, from packaging/member-licences.txt
#   libraries             a line each archive or start file: its name,
#                         package, source, version, licence (the terms of
#                         its members'; tab-separated)
#   built-using           the sources and versions, as Debian's Built-Using
#   licence               an SPDX expression of everything in the programs
#   THIRD-PARTY-NOTICES   the notices, with the full texts of the licences
#                         that the copyright files refer to, and of those
#                         in packaging/licences/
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
out=$1 version=$2 licence_file=$3 sources=$4
shift 4
here=$(dirname "$0")
# shellcheck source=packaging/dsc.sh
. "$here/dsc.sh"
# shellcheck source=packaging/spdx.sh
. "$here/spdx.sh"
mkdir -p "$out"
export LC_ALL=C

die() {
    echo "notices: $*" >&2
    exit 1
}

# What the link took: the members of archives, which the map's first
# section lists as ARCHIVE(MEMBER) at the start of a line, as no other line
# of a map is, whatever language the linker writes its headings in; and the
# start files that it loaded ("LOAD FILE.o", or the file alone in
# Emscripten's trace). A line each in OUT/members: the file's real path and
# the name that packaging/member-licences.txt gives the member,
# ARCHIVE(MEMBER) or the start file's.
declare -A real
for map in "$@"; do
    awk '/^\/[^ (]*\.a\(/ { path = $0; sub(/\(.*/, "", path); m = $0; sub(/^[^(]*\(/, "", m)
                              sub(/\).*/, "", m); print path "\t" m; next }
         /^(LOAD )?\/[^ ]*\.o$/ { sub(/^LOAD /, ""); print $0 "\t-" }' "$map"
done | sort -u >"$out/members.new"
while IFS=$'\t' read -r path member; do
    [[ -n ${real[$path]-} ]] || real[$path]=$(realpath "$path")
    path=${real[$path]}
    if [[ $member == - ]]; then
        printf '%s\t%s\n' "$path" "${path##*/}"
    else
        printf '%s\t%s(%s)\n' "$path" "${path##*/}" "$member"
    fi
done <"$out/members.new" | sort -u >"$out/members"
rm "$out/members.new"
mapfile -t archives < <(cut -f1 "$out/members" | sort -u)
grep -q '\.a(' "$out/members" || die "no archive gave the link a member: $*"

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

# The licence of what a library gave the link, from the licences of its
# members in packaging/member-licences.txt, under the name that
# packaging/licences.txt gives the library's source package; a member that
# is not there stops the build. Each member's line goes into
# OUT/member-licences: path, source, member, files, licence
# (tab-separated).
# Usage: licence_of SOURCE PATH
licence_of() {
    local source=$1 path=$2 name
    name=$(awk -v s="$source" '$1 == "members" && $2 == s { print $3; exit }' "$here/licences.txt")
    [[ -n $name ]] || die "$path: the source package $source is not in packaging/licences.txt"
    awk -F'\t' -v p="$path" '$1 == p { print $2 }' "$out/members" |
        awk -v name="$name" -v path="$path" -v source="$source" -v out="$out/member-licences" '
            NR == FNR {
                sub(/[ \t]*#.*/, "")
                if (NF < 4 || $1 != name) next
                member = $2; files = $3; $1 = $2 = $3 = ""; sub(/^ +/, "")
                licence[member] = $0; source_files[member] = files
                next
            }
            !($0 in licence) { missing[++m] = $0; next }
            { print path "\t" source "\t" $0 "\t" source_files[$0] "\t" licence[$0] >> out; print licence[$0] }
            END {
                if (m == 0) exit
                more = m > 1 ? " (and " m - 1 " more)" : ""
                printf "notices: %s%s of %s: not in packaging/member-licences.txt; see HACKING for packaging/scan-licences.sh\n", missing[1], more, name > "/dev/stderr"
                exit 1
            }' "$here/member-licences.txt" - | joined
    ((PIPESTATUS[1] == 0)) || exit 1
}
: >"$out/member-licences"
# A licence that asks for the library's corresponding source beside the
# programs: the LGPL without an exception (soft-fp's, in libgcc, lets it
# be linked into any program).
lgpl='LGPL-[0-9.]+-(only|or-later)( AND| OR|\)|$)'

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
    licence=$(licence_of "$source" "$archive")
    [[ -n $licence ]] || die "$archive: the licence of $source is not in packaging/licences.txt"
    printf '%s\t%s\t%s\t%s\t%s\n' "$(basename "$archive")" "$package" "$source" "$source_version" \
        "$licence" >>"$out/libraries.new"
done
sort -u "$out/libraries.new" >"$out/libraries"
rm "$out/libraries.new"

# One line a source package: name, version, licence.
sources_used=$(cut -f3,4 "$out/libraries" | sort -u | while IFS=$'\t' read -r name source_version; do
    printf '%s\t%s\t%s\n' "$name" "$source_version" "$(awk -F'\t' -v n="$name" -v v="$source_version" \
        '$3 == n && $4 == v { print $5 }' "$out/libraries" | joined)"
done)
awk -F'\t' '{ print $1 " (= " $2 ")" }' <<<"$sources_used" | paste -sd, - | sed 's/,/, /g' \
    >"$out/built-using"
# ISC first, the project's own.
{ echo ISC; cut -f3 <<<"$sources_used" | terms | grep -vx ISC; } | paste -sd'\t' - |
    sed 's/\t/ AND /g' >"$out/licence"
packages=$(cut -f2 "$out/libraries" | sort -u)

# What the notices say of the corresponding source of each LGPL library.
corresponding_source() {
    local name version dsc file size sum
    while IFS=$'\t' read -r name version licence; do
        [[ $licence =~ $lgpl ]] || continue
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
    grep -qE "$lgpl" <<<"$sources_used" || return 0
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
# The file of a licence's or an exception's text, from packaging/licences.txt.
text_of() {
    awk -v id="$1" '$1 == "text" && $2 == id { print $4; exit }' "$here/licences.txt"
}
# The licences and exceptions of an expression, one a line.
ids() {
    tr -d '()' | tr ' ' '\n' | grep -vxE 'AND|OR|WITH|' | sort -u
}

# The texts that /usr/share/common-licenses/ has not, at the end of the
# notices: the exceptions, the LicenseRef- licences and the rest.
for id in $(ids <"$out/licence"); do
    file=$(text_of "$id")
    [[ -n $file ]] || die "$id: no text in packaging/licences.txt"
    [[ $file == packaging/* ]] || continue
    printf '\n==== %s\n\n' "$id"
    cat "$here/../$file"
done >>"$out/THIRD-PARTY-NOTICES"

# Names of /usr/share/common-licenses/ that are links, such as GPL to
# GPL-3, as the versions they link to, for lintian.
unlinked=$(for link in /usr/share/common-licenses/*; do
    [[ -L $link ]] || continue
    printf 's#%s([^-A-Za-z0-9]|$)#%s\\1#g;' "$link" "$(dirname "$link")/$(readlink "$link")"
done)
# The Debian package's copyright file: the project's files, under the
# ISC licence; for each library linked in, a paragraph for each licence of
# its members, whose Files are the members' sources in the library's own
# source package; and a paragraph for each licence named.
{
    echo 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
    echo 'Upstream-Name: tally-tools'
    echo 'Upstream-Contact: tally tools developers <maintainers@tally-tools.invalid>'
    echo "Source: tally-tools-$version.tar.gz, the source release published with this"
    echo ' package, which also holds the corresponding source of the libraries below.'
    echo "License: $(dep5 <"$out/licence")"
    echo 'Comment:'
    summary | field_text
    echo ' .'
    echo ' The paragraphs below the first name, for each library, the files of its'
    echo " own Debian source package that the linked members were made from (on"
    echo ' some platforms a member is made from another of the files named).'
    echo ' .'
    echo ' In the files quoted below, a licence of /usr/share/common-licenses/ that'
    echo ' is a link to one version of it is named by that version.'
    while read -r package; do
        echo ' .'
        echo " $(copyright_file "$package"), of $package, as the machine that built"
        echo ' the programs has it:'
        echo ' .'
        sed -E "$unlinked" "$(copyright_file "$package")" | field_text
    done <<<"$packages"
    echo
    echo 'Files: *'
    sed -n 's/^Copyright (c) /Copyright: /p' "$licence_file" | head -1
    echo 'License: ISC'
    sed '1,/^$/d' "$licence_file" | field_text
    while IFS=$'\t' read -r name source_version _; do
        while IFS=$'\t' read -r licence; do
            echo
            printf 'Files:'
            awk -F'\t' -v n="$name" -v l="$licence" '$2 == n && $5 == l { k = split($4, f, ","); for (i = 1; i <= k; i++) print f[i] }' \
                "$out/member-licences" | sort -u | sed 's/^/ /' | paste -sd'\n' - | sed '2,$s/^/      /'
            echo "Copyright: the holders that these files and Debian's copyright files of"
            awk -F'\t' -v n="$name" '$3 == n { print $2 }' "$out/libraries" | sort -u | paste -sd' ' - |
                field_text
            echo " name; the Comment above quotes those."
            echo "License: $(dep5 <<<"$licence")"
            echo "Comment: $name $source_version, in the members:"
            awk -F'\t' -v n="$name" -v l="$licence" '$2 == n && $5 == l { print $3 }' "$out/member-licences" |
                sort -u | paste -sd' ' - | fold -s -w 72 | field_text
        done < <(awk -F'\t' -v n="$name" '$2 == n { print $5 }' "$out/member-licences" | sort -u)
    done <<<"$sources_used"
    # Each licence, once, whatever the exceptions: the text, or where
    # Debian keeps it.
    terms <"$out/licence" | grep -vx ISC | tr -d '()' | sed 's/ OR /\n/g' | sort -u | while read -r term; do
        id=${term%% WITH *}
        echo
        echo "License: $(dep5 <<<"$term")"
        if [[ $term == *' WITH '* ]]; then
            field_text <"$here/../$(text_of "${term#* WITH }")"
            echo ' .'
        fi
        file=$(text_of "$id")
        if [[ $file == /usr/share/common-licenses/* ]]; then
            echo " On Debian systems, the full text of $id is in $file."
        else
            field_text <"$here/../$file"
        fi
    done
} >"$out/copyright"
