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
# An archive's package is the installed one that holds it (dpkg-query -S),
# or the downloaded .deb of a sysroot of packaging/sysroot.sh that it was
# unpacked from; its source package and version are that package's own
# (libstdc++-12-dev-arm64-cross: gcc-12-cross, not the gcc-12 that it was
# in turn built from). An archive that no package holds stops it, but in
# NOTICES_OWN_DIR, the folder of a library of the builder's own (LIBC_DIR),
# where the notices name it as such. With SOURCES, a folder that holds the
# Debian source packages of the LGPL libraries (packaging/sources.sh), the
# notices list their files. NOTICES_PLATFORM and NOTICES_TOOLCHAIN name
# the platform and its compiler's package, for the relinking recipe;
# NOTICES_HOMEPAGE, NOTICES_CONTACT and NOTICES_DATE (seconds since the
# epoch) the project's home page, its contact and the release's date, for
# the written offer of the LGPL libraries' source; NOTICES_LIBC_VERSION
# the C library's version where the build was given one (LIBC_VERSION).
# Usage: [NOTICES_OWN_DIR=DIR] [NOTICES_PLATFORM=NAME NOTICES_TOOLCHAIN=PACKAGE]
#        [NOTICES_HOMEPAGE=URL NOTICES_CONTACT=WHO NOTICES_DATE=TIME NOTICES_LIBC_VERSION=V]
#        packaging/notices.sh OUT VERSION LICENSE SOURCES|- MAP...
set -euo pipefail
(($# >= 5)) || { echo 'usage: packaging/notices.sh OUT VERSION LICENSE SOURCES|- MAP...' >&2 && exit 2; }
out=$1 version=$2 licence_file=$3 sources=$4
shift 4
here=$(dirname "$0")
# shellcheck source=packaging/lib/dsc.sh
. "$here/lib/dsc.sh"
# shellcheck source=packaging/lib/spdx.sh
. "$here/lib/spdx.sh"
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

# The sysroot of packaging/sysroot.sh that holds a file, if one does, and
# the .deb that the file came from.
sysroot_of() {
    local dir
    dir=$(dirname "$1")
    while [[ $dir != / ]]; do
        if [[ -f $dir/contents && -d $dir/root && $1 == "$dir/root/"* ]]; then
            printf '%s\n' "$dir"
            return 0
        fi
        dir=$(dirname "$dir")
    done
    return 1
}
sysroot_deb() {
    local root
    root=$(sysroot_of "$1") || return 1
    awk -F'\t' -v path="${1#"$root/root/"}" '$1 == path { print $2; found = 1; exit } END { exit !found }' \
        "$root/contents"
}

# A file's path as its package installs it: a sysroot's without the
# sysroot, so that the notices name no folder of the build machine.
shown() {
    local root
    if root=$(sysroot_of "$1"); then
        printf '/%s\n' "${1#"$root/root/"}"
    else
        printf '%s\n' "$1"
    fi
}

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
: >"$out/copyrights"
libc_package='' libc_arch='' libc_folder='' libc_suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
for archive in "${archives[@]}"; do
    if deb=$(sysroot_deb "$archive"); then
        package=$(dpkg-deb -f "$deb" Package)
        read -r source source_version < <(deb_source "$deb")
        root=$(sysroot_of "$archive")
        printf '%s\t%s\n' "$package" "$root/root/usr/share/doc/$package/copyright" >>"$out/copyrights"
    else
        package=$(dpkg-query -S "$archive" 2>/dev/null | awk -F': ' '!/^diversion/ { print $1; exit }') ||
            true
        # The builder's own library, which no package holds.
        if [[ -z $package && -n ${NOTICES_OWN_DIR-} &&
            $(dirname "$archive") == "$(realpath "$NOTICES_OWN_DIR")" ]]; then
            printf '%s\t-\t-\t-\t-\n' "$archive" >>"$out/libraries.new"
            continue
        fi
        [[ -n $package ]] || die "$archive: no package holds it"
        deb=
        package=${package%%:*}
        source=$(dpkg-query -W -f '${source:Package}' "$package")
        source_version=$(dpkg-query -W -f '${source:Version}' "$package")
    fi
    # The C library's package, architecture and folder, for the recipe.
    if [[ ${archive##*/} == libc.a ]]; then
        libc_package=$package
        if [[ -n $deb ]]; then
            libc_arch=$(dpkg-deb -f "$deb" Architecture)
        else
            libc_arch=$(dpkg-query -W -f '${Architecture}' "$package")
        fi
        libc_folder=$(shown "$(dirname "$archive")")
        root=$(sysroot_of "$archive") && [[ -f $root/suite ]] && libc_suite=$(cat "$root/suite")
    fi
    licence=$(licence_of "$source" "$archive")
    [[ -n $licence ]] || die "$archive: the licence of $source is not in packaging/licences.txt"
    printf '%s\t%s\t%s\t%s\t%s\n' "$(basename "$archive")" "$package" "$source" "$source_version" \
        "$licence" >>"$out/libraries.new"
done
sort -u "$out/libraries.new" >"$out/libraries"
rm "$out/libraries.new"

# One line a source package: name, version, licence.
sources_used=$(awk -F'\t' '$3 != "-"' "$out/libraries" | cut -f3,4 | sort -u |
    while IFS=$'\t' read -r name source_version; do
        printf '%s\t%s\t%s\n' "$name" "$source_version" "$(awk -F'\t' -v n="$name" -v v="$source_version" \
            '$3 == n && $4 == v { print $5 }' "$out/libraries" | joined)"
    done)
awk -F'\t' '{ print $1 " (= " $2 ")" }' <<<"$sources_used" | paste -sd, - | sed 's/,/, /g' \
    >"$out/built-using"
# ISC first, the project's own.
{ echo ISC; cut -f3 <<<"$sources_used" | terms | grep -vx ISC; } | paste -sd'\t' - |
    sed 's/\t/ AND /g' >"$out/licence"
packages=$(awk -F'\t' '$2 != "-" { print $2 }' "$out/libraries" | sort -u)

# The source packages of the LGPL libraries, one "NAME VERSION" a line.
lgpl_sources() {
    while IFS=$'\t' read -r name version licence; do
        [[ $licence =~ $lgpl ]] && echo "$name $version"
    done <<<"$sources_used"
    return 0
}
# Each file of the LGPL libraries' source packages, with its SHA-256, as
# sha256sum lists them; until the release has fetched them, each .dsc
# alone.
corresponding_source() {
    local name version dsc file sum
    while read -r name version; do
        dsc=$(dsc_name "$name" "$version")
        if [[ $sources == - || ! -f $sources/$dsc ]]; then
            echo "  $name $version: Debian's source package $dsc and the files it lists"
            continue
        fi
        printf '  %s  %s\n' "$(sha256sum <"$sources/$dsc" | cut -d' ' -f1)" "$dsc"
        while read -r file _ sum; do
            [[ -f $sources/$file ]] || die "$dsc: no $file in $sources"
            printf '  %s  %s\n' "$sum" "$file"
        done < <(dsc_files "$sources/$dsc")
    done < <(lgpl_sources)
}

# How to link the programs again with a changed C library, and the written
# offer of the source that the LGPL asks for.
relinking() {
    local platform=${NOTICES_PLATFORM:-PLATFORM} toolchain=${NOTICES_TOOLCHAIN:-g++}
    local homepage=${NOTICES_HOMEPAGE:-"the project's home page"} contact=${NOTICES_CONTACT:-the project}
    local name libc_version starts until date
    read -r name libc_version < <(awk -F'\t' '$1 == "libc.a" { print $3, $4 }' "$out/libraries")
    starts=$(awk -F'\t' -v n="$name" -v v="$libc_version" '$3 == n && $4 == v && $1 ~ /\.o$/ { print $1 }' \
        "$out/libraries" | sort | awk '{ w[NR] = $0 } END { for (i = 1; i <= NR; i++) printf "%s%s", w[i], i == NR ? "" : i == NR - 1 ? " and " : ", " }')
    local newest=''
    # A build of the newest C library says so; one of LIBC_VERSION does not.
    [[ -n ${NOTICES_LIBC_VERSION-} ]] ||
        newest=$'\n'"   (the newest that Debian's $libc_suite and $libc_suite-security served"$'\n'"   for $libc_arch when they were built)"
    date=$(date -u -d "@${NOTICES_DATE:-0}" +%F)
    until=$(date -u -d "$date +3 years" +%F)
    cat <<EOF

Relinking: the source release tally-tools-$version.tar.gz is the complete
source of these programs. To link them again with a changed GNU C Library:

1. Take Debian's package $libc_package of $name $libc_version for the
   architecture $libc_arch, the one these programs link$newest,
   of Debian's $libc_suite: on a machine whose apt reads $libc_suite and
   $libc_suite-security, apt-get download $libc_package:$libc_arch=$libc_version
   (after dpkg --add-architecture $libc_arch and apt-get update where
   $libc_arch is not the machine's own), or from snapshot.debian.org,
   which keeps every version. Or build it from the source package
   below: dpkg-source -x $(dsc_name "$name" "$libc_version"), change the
   source, and in the folder that it makes, with the build dependencies
   that it names, dpkg-buildpackage -b -uc -us -a $libc_arch.
2. Unpack it, dpkg-deb -x ${libc_package}_${libc_version#*:}_$libc_arch.deb root,
   and put the libc.a and the start files that these programs link from
   it, $starts, from root$libc_folder/,
   into one folder, DIR, with each member of libc.a that you change.
3. In the unpacked source release, on Debian 12 with the packages that
   its README names and the compiler package $toolchain, build:

  cmake --preset dist -B build/relink -DPLATFORM=$platform -DLIBC_DIR=DIR -DLIBC_VERSION=$libc_version
  cmake --build build/relink

The link takes the start files and archives of DIR before any other, and
whatever DIR lacks from $name $libc_version, which the configure step
takes from Debian's mirror (it stops, saying so, where the mirror no
longer serves that version); the programs are then in build/relink, with
the protections of these, and its notices name the library of DIR as the
builder's own. This is the relinking that section 6a of the GNU Lesser
General Public License, version 2.1, allows a user.

Written offer: the corresponding source of each library above under the
GNU Lesser General Public License, and the source release
tally-tools-$version.tar.gz, are published with these programs in the
release of tally-tools $version at $homepage, where
these files sit beside them (SHA-256 and name):
$(corresponding_source)
For three years from the last day that the tally tools developers
distribute these programs, and at least until $until (three years from
$date, the date of this release), they will give anyone who has these
programs the same files, on a medium customarily used for software
interchange, for no more than the cost of doing so. Ask
$contact.
EOF
}

# Programs linked with a C library of the builder's own: the library is
# theirs, and no release of the project holds its source.
builders_own() {
    local name version
    cat <<EOF

These programs were linked by their builder with a C library of the
builder's own, in place of the one that the programs of a tally-tools
release link; whatever its folder lacked came from the libraries named
above with their packages. The source of the builder's own library is
the builder's to give: no release of tally-tools holds it.
EOF
    lgpl_sources | while read -r name version; do
        echo "The corresponding source of $name $version is Debian's source package"
        echo "$(dsc_name "$name" "$version")."
    done
}

summary() {
    cat <<EOF
The programs of tally-tools $version (halving_tally, time_budget and
square_sum) are linked statically: besides their own code, which is under
the ISC licence below, they contain parts of the libraries listed here, as
the link itself recorded them. Each archive is named with the Debian
binary package that it comes from, and with that package's own source
package and version: the source that the binary package was built from.

EOF
    while IFS=$'\t' read -r archive package name source_version licence; do
        if [[ $package == - ]]; then
            printf "  %s, the builder's own library,\n    which no package holds\n" "$archive"
        else
            printf '  %s, of the binary package %s,\n    from %s %s, %s\n' "$archive" "$package" \
                "$name" "$source_version" "$licence"
        fi
    done <"$out/libraries"
    # A library of the builder's own stands for the C library it replaces.
    if grep -q $'^[^\t]*\t-\t' "$out/libraries"; then
        builders_own
    elif [[ -n $(lgpl_sources) ]]; then
        relinking
    fi
}

# Lines of a file and a name for it: each file once, headed by its names,
# in the order of the paths shown, which are the build machine's nowhere.
once() {
    while IFS=$'\t' read -r file name; do
        printf '%s\t%s\t%s\n' "$(shown "$file")" "$file" "$name"
    done | sort -t$'\t' -k1,1 -k3,3 | awk -F'\t' '
        $2 != file { if (file != "") print shown "\t" file "\t" names; shown = $1; file = $2; names = $3; next }
        { names = names ", " $3 }
        END { if (file != "") print shown "\t" file "\t" names }' |
        while IFS=$'\t' read -r shown file names; do
            echo
            if [[ $names == "$file" ]]; then
                echo "==== $shown"
            else
                echo "==== $shown, $1 $names"
            fi
            echo
            cat "$file"
        done
}

copyright_file() {
    local file
    file=$(awk -F'\t' -v p="$1" '$1 == p { print $2; exit }' "$out/copyrights")
    [[ -n $file ]] || file=/usr/share/doc/$1/copyright
    [[ -f $file ]] || die "$1: no $file"
    printf '%s\n' "$file"
}

{
    echo "Third-party notices of tally-tools $version"
    echo
    summary
    echo
    echo 'Below: the licence of tally-tools; the copyright file of each package'
    echo 'above, as the package holds it; and the full text of each licence'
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
    echo "Upstream-Contact: ${NOTICES_CONTACT:-tally tools developers}"
    echo "Source: ${NOTICES_HOMEPAGE:-tally-tools-$version.tar.gz}"
    echo " The source release tally-tools-$version.tar.gz, published there with this"
    echo ' package, holds the source of tally-tools only. The corresponding source'
    echo " of the libraries below is Debian's source packages that the Comment"
    echo ' names, which the release holds beside the package and which the written'
    echo ' offer there covers.'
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
        echo " $(shown "$(copyright_file "$package")"), of $package, as the package"
        echo ' holds it:'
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
