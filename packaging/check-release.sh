#!/usr/bin/env bash
# Checks every artefact of a release folder, as far as that takes neither
# root nor an emulator; packaging/release.sh runs it before it writes
# SHA256SUMS, and CI then runs the test suite on each artefact's programs.
# Each archive, package and setup program that holds programs holds the
# notices of what the programs contain, which name the same source
# packages and versions as the Debian package's Built-Using and the source
# packages in the folder, each binary package with its own source, and
# every file of each source package is in the folder, and hold the written
# offer of that source, which names the project's home page and each file
# with its SHA-256; Linux programs are static and need nothing beyond
# the oldest supported systems; a package holds the very programs of its
# platform's archive and passes its distribution's linter; Windows programs
# are console programs with 256 MiB of stack and their version in their
# resources and in the setup program's file table. The first fault found
# stops it with one line that names the artefact.
# Usage: packaging/check-release.sh DIST
#        packaging/check-release.sh --baseline PROGRAM...   that check alone
set -euo pipefail
if (($# == 0)) || [[ $1 != --baseline && $# != 1 ]]; then
    echo 'usage: packaging/check-release.sh DIST' >&2
    echo '       packaging/check-release.sh --baseline PROGRAM...' >&2
    exit 2
fi
dist=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
export LC_ALL=C
name=tally-tools
mapfile -t programs <programs.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

die() {
    echo "check-release: $*" >&2
    exit 1
}

# shellcheck source=packaging/lib/platforms.sh
. packaging/lib/platforms.sh
# shellcheck source=packaging/lib/dsc.sh
. packaging/lib/dsc.sh
# shellcheck source=packaging/lib/spdx.sh
. packaging/lib/spdx.sh
table=$(platforms name deb rpm archive setup) || exit 1
# shellcheck source=packaging/lib/version.sh
. packaging/lib/version.sh
homepage=$(project_homepage) && contact=$(project_contact) || exit 1
# What a Linux program may need of the system: at most what every supported
# release of every distribution has, glibc 2.28 and GCC 8's libraries.
check_baseline() {
    local program=$1 label=$2 need most
    while read -r need; do
        case $need in
        GLIBC_*) most=GLIBC_2.28 ;;
        GLIBCXX_*) most=GLIBCXX_3.4.25 ;;
        CXXABI_*) most=CXXABI_1.3.11 ;;
        GCC_*) most=GCC_8.0.0 ;;
        *) die "$label: needs $need, which is of no library of the baseline" ;;
        esac
        [[ $(printf '%s\n' "$need" "$most" | sort -V | tail -1) == "$most" ]] ||
            die "$label: needs $need, beyond $most"
    done < <(readelf -VW "$program" | sed -n 's/.* Name: \([A-Z]*_[0-9.]*\) .*/\1/p')
}

# A static program needs nothing: no interpreter, no library. It is static
# PIE with RELRO and immediate binding where its toolchain could link one,
# as the configured build found, where that build is at hand (Debian's
# armhf C library, for one, has no start-up file for it).
check_static() {
    local platform=$1 program=$2 label=$3 link=any headers info=build/dist-$1/release-info
    [[ ! -f $info ]] || link=$(sed -n 's/^link=//p' "$info")
    headers=$(readelf -hldW "$program")
    ! grep -qE 'INTERP|NEEDED' <<<"$headers" || die "$label: not static"
    if [[ $link == any ]]; then
        link=static
        ! grep -q 'Type: *DYN' <<<"$headers" || link=static-pie
    fi
    case $link in
    static-pie)
        grep -q 'Type: *DYN' <<<"$headers" || die "$label: not PIE"
        grep -q 'GNU_RELRO' <<<"$headers" || die "$label: no RELRO"
        grep -q 'FLAGS.*BIND_NOW' <<<"$headers" || die "$label: no immediate binding"
        ;;
    static) grep -q 'Type: *EXEC' <<<"$headers" || die "$label: not an executable" ;;
    *) die "build/dist-$platform: linked $link, not static" ;;
    esac
    check_baseline "$program" "$label"
}

# The source packages and versions that notices name, one "NAME VERSION" a
# line: from their list of archives, "    from glibc 2.36-8, LGPL-2.1-or-later".
notice_sources() {
    sed -nE 's/^ *from ([a-z0-9.+-]+) ([^ ,]+), .*/\1 \2/p' "$1" | tr -d '\r' | sort -u
}
# The source package and version that a binary package of a Debian
# architecture (or any, for "-") is built from, where this machine has the
# package: the .deb of a sysroot of the build (packaging/sysroot.sh), or the
# package database; nothing where it has neither.
package_source() {
    local package=$1 arch=$2 deb have
    for deb in build/sysroot/"$arch"/debs/"${package}"_*.deb; do
        [[ -f $deb ]] || continue
        deb_source "$deb"
        return 0
    done
    have=$(dpkg-query -W -f '${Architecture}' "$package" 2>/dev/null) || return 0
    [[ $arch == - || $have == all || $have == "$arch" ]] || return 0
    dpkg-query -W -f '${source:Package} ${source:Version}\n' "$package"
}
# Notices name the libraries, the project's licence and, where a library is
# under the LGPL, its corresponding source, which the release holds; each
# binary package that they name is built from the source that they give
# it, where this machine has the package.
check_notices() {
    local artefact=$1 file=$2 platform=$3 arch source version dsc package known
    [[ -f $file ]] || die "$artefact: no notices ($(basename "$file"))"
    grep -q 'Permission to use, copy, modify, and distribute this software' "$file" ||
        die "$artefact: the notices lack the project's licence"
    [[ -n $(notice_sources "$file") ]] || die "$artefact: the notices name no library"
    arch=$(awk -v p="$platform" '$1 == p { print $2 }' <<<"$table")
    while read -r package source version; do
        known=$(package_source "$package" "$arch")
        [[ -z $known || $known == "$source $version" ]] ||
            die "$artefact: its notices say $package is built from $source $version; it is built from $known"
    done < <(tr -d '\r' <"$file" | sed -E 's/^ //' | awk '
        match($0, /of the binary package [^ ,]+,$/) { package = substr($0, RSTART + 22, RLENGTH - 23); next }
        package != "" && match($0, /^ *from [a-z0-9.+-]+ [^ ,]+, /) { split($0, f, " "); print package, f[2], substr(f[3], 1, length(f[3]) - 1) }
        { package = "" }')
    while read -r source version; do
        grep -qE "^==== /usr/share/doc/[^ ]+/copyright|^ /usr/share/doc/[^ ]+/copyright, of " "$file" ||
            die "$artefact: the notices hold no copyright file of a library"
        grep -F "from $source $version, " "$file" | grep -qE 'LGPL-[0-9.]+-(only|or-later)( AND| OR|\)|$)' ||
            continue
        dsc=$(dsc_name "$source" "$version")
        [[ -f $dist/$dsc ]] || die "$artefact: its notices name $dsc, which the release does not hold"
        grep -q "Relinking:" "$file" || die "$artefact: the notices do not say how to relink"
        check_offer "$artefact" "$file" "$dsc"
    done < <(notice_sources "$file")
}

# The written offer of the LGPL libraries' source: it names the home page
# where the release is published, and every file of each source package
# with the SHA-256 that the release's own has (the .dsc's, for its files).
check_offer() {
    local artefact=$1 file=$2 dsc=$3 text listed
    text=$(tr -d '\r' <"$file" | sed -E 's/^ +//')
    grep -q '^Written offer: ' <<<"$text" || die "$artefact: its notices hold no written offer of the source"
    grep -qF "at $homepage, where" <<<"${text//$'\n'/ }" ||
        die "$artefact: its written offer does not name the home page $homepage"
    grep -q 'For three years from' <<<"$text" || die "$artefact: its written offer is valid for no three years"
    # The .dsc's files by the SHA-256 that it gives them, which
    # check_sources holds the release's files to.
    while read -r listed sum; do
        grep -qxF "$sum  $listed" <<<"$text" ||
            die "$artefact: its written offer does not name $listed with its SHA-256"
    done < <(echo "$dsc $(sha256sum <"$dist/$dsc" | cut -d' ' -f1)"; dsc_files "$dist/$dsc" | cut -d' ' -f1,3)
}

# The licences that notices give what is linked, one a line: from their
# list of archives, "    from glibc 2.36-8, LGPL-2.1-or-later AND ...".
notice_terms() {
    sed -nE 's/^ *from [a-z0-9.+-]+ [^ ,]+, (.*)$/\1/p' "$1" | tr -d '\r' | terms
}
# A licence tag names every licence of the notices: its terms, and theirs,
# one a line.
check_tag() {
    local artefact=$1 tag=$2 wanted=$3 term
    while read -r term; do
        grep -qxF -- "$term" <<<"$tag" || die "$artefact: its licence tag lacks $term, which its notices name"
    done <<<"$wanted"
}

# A platform's archive: static programs (WebAssembly modules for wasm32,
# each with a command that starts it, and the runner's page) with their
# pages, the licence and the notices.
check_archive() {
    local platform=$1 file=$2 dir program
    tar -xzf "$file" -C "$work"
    dir=$work/$(basename "$file" .tar.gz)
    for program in "${programs[@]}"; do
        [[ -f $dir/share/man/man1/$program.1.gz ]] || die "$(basename "$file"): no page of $program"
        if [[ $platform == wasm32-* ]]; then
            [[ $(head -c 4 "$dir/bin/$program.wasm" | od -An -c | tr -d ' ') == '\0asm' ]] ||
                die "$(basename "$file"): $program.wasm is no WebAssembly module"
            [[ -x $dir/bin/$program && $(head -1 "$dir/bin/$program") == '#!/bin/sh' ]] ||
                die "$(basename "$file"): no command $program that starts its module"
        else
            check_static "$platform" "$dir/bin/$program" "$(basename "$file"): $program"
        fi
    done
    if [[ $platform == wasm32-* ]]; then
        gzip -dc "$dir/share/man/man1/wasi-run.1.gz" 2>/dev/null | grep -qx '\.Dt WASI-RUN 1' ||
            die "$(basename "$file"): no page wasi-run(1) of the runner (share/man/man1/wasi-run.1.gz)"
    fi
    [[ -f $dir/share/doc/$name/LICENSE ]] || die "$(basename "$file"): no LICENSE"
    check_notices "$(basename "$file")" "$dir/share/doc/$name/THIRD-PARTY-NOTICES" "$platform"
}

# A package carries the very programs of its platform's archive.
same_programs() {
    local artefact=$1 dir=$2 archive=$3 program
    for program in "${programs[@]}"; do
        cmp -s "$dir/$program" "$work/$name-$version-${archive%%.*}/bin/$program" ||
            die "$artefact: its $program is not the program of $archive"
    done
}

# A Debian package: its fields, no dependencies, its files, Debian's own
# checks, the programs of the platform's archive, and a machine-readable
# copyright file with the notices, whose sources Built-Using names.
check_deb() {
    local platform=$1 arch=$2 archive=$3 file=$4 base info files field path program built_using named licence
    local foreign
    base=$(basename "$file")
    info=$(dpkg-deb -I "$file")
    for field in 'Package: tally-tools' "Version: $version" "Architecture: $arch" 'Section: utils' \
        "Homepage: $homepage" "Maintainer: $contact"; do
        grep -qF " $field" <<<"$info" || die "$base: no '$field'"
    done
    ! grep -qE '^ (Pre-)?Depends:' <<<"$info" || die "$base: has dependencies"
    files=$(dpkg-deb -c "$file")
    for program in "${programs[@]}"; do
        for path in ./usr/bin/$program ./usr/share/man/man1/$program.1.gz; do
            grep -q " $path\$" <<<"$files" || die "$base: no $path"
        done
    done
    for path in doc/tally-tools/copyright doc/tally-tools/changelog.gz lintian/overrides/tally-tools; do
        grep -q " ./usr/share/$path\$" <<<"$files" || die "$base: no $path"
    done
    # At the pedantic level too, but for the compiler's .comment section,
    # which CPack's strip keeps.
    lintian --pedantic --tag-display-limit 0 --suppress-tags binary-has-unneeded-section \
        --fail-on error,warning,info,pedantic "$file" >"$work/lintian.log" 2>&1 ||
        die "$base: lintian: $(grep -E '^[EWIP]: ' "$work/lintian.log" | head -1)"
    dpkg-deb -x "$file" "$work/deb-$platform"
    same_programs "$base" "$work/deb-$platform/usr/bin" "$archive"
    [[ $(gzip -dc "$work/deb-$platform/usr/share/doc/tally-tools/changelog.gz" | sed -n 's/^ -- \(.*\)  .*/\1/p' |
        head -1) == "$contact" ]] || die "$base: its changelog's newest entry is not signed off by $contact"
    path=$work/deb-$platform/usr/share/doc/tally-tools/copyright
    head -1 "$path" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        die "$base: its copyright file is not machine-readable"
    ! grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$path" ||
        die "$base: its copyright file holds a licence text that /usr/share/common-licenses/ has"
    check_notices "$base" "$path" "$platform"
    # The sources it names are those a Linux build compiles, not the trees
    # of other systems that Debian's patches add.
    foreign=$(awk '/^Files:/ { on = 1; sub(/^Files:/, "") } on && /^[^ ]/ && !/^Files:/ { on = 0 }
        on { for (i = 1; i <= NF; i++) print $i }' "$path" |
        grep -m1 -E '^(fbtl|sysdeps/(mach|hurd|htl)|sysdeps/unix/bsd)/') || true
    [[ -z $foreign ]] || die "$base: its copyright file names $foreign, which Linux does not build"
    # Debian's parser of the format, strictly; its header's licence names
    # every licence of the notices.
    licence=$(/usr/bin/python3 -c '
import sys
from debian import copyright
with open(sys.argv[1], encoding="utf-8") as f:
    print(copyright.Copyright(f, strict=True).header.license.synopsis)' "$path" 2>"$work/dep5.log") ||
        die "$base: its copyright file does not parse: $(grep -v '^ ' "$work/dep5.log" | tail -1)"
    check_tag "$base" "$(sed -E 's/,? and /\n/g' <<<"$licence")" "$(notice_terms "$path" | dep5)"
    built_using=$(dpkg-deb -f "$file" Built-Using | tr ',' '\n' | sed -E 's/^ *([^ ]+) \(= ([^)]+)\) *$/\1 \2/' | sort -u)
    named=$(notice_sources "$path")
    [[ -n $built_using && $built_using == "$named" ]] ||
        die "$base: Built-Using names $(tr '\n' ' ' <<<"$built_using"), its notices $(tr '\n' ' ' <<<"$named")"
    [[ $named == "$(notice_sources "$work/$name-$version-${archive%%.*}/share/doc/$name/THIRD-PARTY-NOTICES")" ]] ||
        die "$base: its notices name other sources than $archive's"
}

# An RPM package: only the programs, their pages, the licence and the
# notices, none of the system's folders; a licence of everything in the
# programs; the project's changelog; not relocatable; rpmlint's checks;
# nothing required but rpm features that RHEL 8's rpm 4.14 has; the
# programs of the platform's archive; the project's home page as its URL.
# It cannot be signed, since the project has no key.
check_rpm() {
    local platform=$1 archive=$2 file=$3 base expected allowed program report need path packager
    base=$(basename "$file")
    expected=$(for program in "${programs[@]}"; do
        printf '/usr/bin/%s\n/usr/share/man/man1/%s.1.gz\n' "$program" "$program"
    done
    echo /usr/share/doc/tally-tools
    printf '/usr/share/doc/tally-tools/%s\n' LICENSE THIRD-PARTY-NOTICES)
    [[ $(rpm -qpl "$file" | sort) == "$(sort <<<"$expected")" ]] ||
        die "$base: files are not the programs, their pages, the licence and the notices"
    for path in LICENSE THIRD-PARTY-NOTICES; do
        rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$file" |
            grep -q "^[a-z]*l[a-z]* /usr/share/doc/tally-tools/$path\$" ||
            die "$base: $path is not marked as a licence"
    done
    rpm -qp --qf '%{LICENSE}' "$file" | grep -q 'LGPL-2\.1' || die "$base: its licence names no LGPL"
    check_tag "$base" "$(rpm -qp --qf '%{LICENSE}' "$file" | terms)" \
        "$(notice_terms "$work/$name-$version-${archive%%.*}/share/doc/$name/THIRD-PARTY-NOTICES")"
    [[ $(rpm -qp --changelog "$file" | head -1) == "* "*" $contact - $version-"* ]] ||
        die "$base: its changelog's newest entry is not of $version by $contact"
    [[ $(rpm -qp --qf '%{URL}' "$file") == "$homepage" ]] || die "$base: its URL is not $homepage"
    packager=$(rpm -qp --qf '%{PACKAGER}' "$file")
    [[ $packager != *.invalid\>* ]] || die "$base: its packager is an .invalid address"
    [[ $packager == "$contact" ]] || die "$base: its packager is not $contact"
    # A release made from the source release has no source tarball, and
    # so no source RPM.
    [[ ! -f $dist/$name-$version.tar.gz || -f $dist/$(rpm -qp --qf '%{SOURCERPM}' "$file") ]] ||
        die "$base: its source RPM $(rpm -qp --qf '%{SOURCERPM}' "$file") is not in the release"
    [[ $(rpm -qp --qf '%{PREFIXES}' "$file") == '(none)' ]] || die "$base: relocatable"
    # It exits 64 for the error of the missing signature. Plain static
    # programs, where the platform's C library cannot link static PIE, are
    # not position-independent, and cannot be.
    report=$(rpmlint -c packaging/rpmlint.toml "$file" 2>&1 || true)
    allowed="E: no-signature"
    [[ ! -f build/dist-$platform/release-info ||
        $(sed -n 's/^link=//p' "build/dist-$platform/release-info") != static ]] ||
        allowed+='|W: position-independent-executable-suggested /usr/bin/[a-z_]+'
    if grep -E ': [EW]: ' <<<"$report" | grep -qvE ": ($allowed)\$"; then
        die "$base: rpmlint: $(grep -E ': [EW]: ' <<<"$report" | grep -vE ": ($allowed)\$" | head -1)"
    fi
    while read -r need; do
        [[ $need =~ ^rpmlib\([A-Za-z]+\)\ \<=\ ([0-9.]+)-[0-9]+$ &&
            $(printf '%s\n' "${BASH_REMATCH[1]}" 4.14 | sort -V | tail -1) == 4.14 ]] ||
            die "$base: requires $need"
    done < <(rpm -qpR "$file")
    mkdir "$work/rpm-$platform"
    rpm2cpio "$file" | (cd "$work/rpm-$platform" && cpio -idm --quiet)
    same_programs "$base" "$work/rpm-$platform/usr/bin" "$archive"
    check_notices "$base" "$work/rpm-$platform/usr/share/doc/tally-tools/THIRD-PARTY-NOTICES" "$platform"
}

# A Windows program's version, from its resource: 1.0.0.0.
exe_version() {
    x86_64-w64-mingw32-windres -i "$1" -O rc 2>/dev/null |
        sed -nE 's/^ *FILEVERSION ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\r?$/\1.\2.\3.\4/p'
}
# Each .exe reserves 256 MiB of stack, is a console program, needs no DLL
# beyond Windows' own and carries the release's version; the ZIP holds
# each with its manual page, the licence and the notices, text with CR LF
# line ends.
check_zip() {
    local file=$1 base dir program headers dlls path
    base=$(basename "$file")
    unzip -q "$file" -d "$work/zip"
    dir=$work/zip/$name-$version-windows-x86_64
    for program in "${programs[@]}"; do
        [[ -f $dir/$program.exe && -f $dir/$program.html ]] || die "$base: no $program.exe with its page"
        headers=$(x86_64-w64-mingw32-objdump -p "$dir/$program.exe")
        grep -Eq '^SizeOfStackReserve\s+0*10000000$' <<<"$headers" ||
            die "$base: $program.exe does not reserve 256 MiB of stack"
        grep -Eq '^Subsystem\s+00000003\s+\(Windows CUI\)$' <<<"$headers" ||
            die "$base: $program.exe is not a console program"
        dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | sort | tr '\n' ' ')
        [[ $dlls == 'KERNEL32.dll msvcrt.dll ' ]] || die "$base: $program.exe needs DLLs beyond the system's: $dlls"
        [[ $(exe_version "$dir/$program.exe") == "$version.0" ]] ||
            die "$base: $program.exe carries no version $version.0 in its resources"
    done
    for path in "$dir"/*.txt "$dir"/*.html; do
        ! grep -q $'[^\r]$\|^$' "$path" || die "$base: $(basename "$path") has bare line feeds"
    done
    [[ -f $dir/LICENSE.txt ]] || die "$base: no LICENSE.txt"
    check_notices "$base" "$dir/THIRD-PARTY-NOTICES.txt" windows-x86_64
}
# The setup program installs the ZIP's files, the programs with their
# versions, and has Windows Installer put the folder on the system PATH
# and take it off again: a row of its Environment table for the system's
# Path ("*"), set on install ("=") and removed on removal ("-"), whose
# value joins the folder to the Path there ("[~]"), with the actions that
# write and remove it in its sequence, and an upgrade that leaves it.
check_msi() {
    local file=$1 base files program environment sequence action
    base=$(basename "$file")
    environment=$(msiinfo export "$file" Environment 2>/dev/null | tr -d '\r' | awk -F'\t' 'NR > 3')
    awk -F'\t' 'toupper($2) ~ /^[=+!-]*\*[=+!-]*PATH$/ && $2 ~ /=/ && $2 ~ /-/ &&
        ($3 == "[INSTALLDIR];[~]" || $3 == "[~];[INSTALLDIR]") { found = 1 } END { exit !found }' \
        <<<"$environment" ||
        die "$base: its Environment table has no row that puts INSTALLDIR on the system PATH and removes it;" \
            "wanted Name =-*PATH (or a like one) with Value [INSTALLDIR];[~] or [~];[INSTALLDIR], found:" \
            "${environment:-no rows}"
    sequence=$(msiinfo export "$file" InstallExecuteSequence 2>/dev/null | tr -d '\r' | awk -F'\t' 'NR > 3')
    for action in WriteEnvironmentStrings RemoveEnvironmentStrings; do
        cut -f1 <<<"$sequence" | grep -qx "$action" ||
            die "$base: its InstallExecuteSequence lacks $action, so Windows Installer never applies its PATH row"
    done
    # An upgrade removes the older version once the newer one is installed,
    # so that the PATH entry of the component they share stays.
    awk -F'\t' '{ at[$1] = $3 + 0 } END { exit !(("InstallExecute" in at) &&
        at["InstallExecute"] < at["RemoveExistingProducts"] && at["RemoveExistingProducts"] < at["InstallFinalize"]) }' \
        <<<"$sequence" ||
        die "$base: its InstallExecuteSequence does not remove an older version between InstallExecute and" \
            "InstallFinalize, so an upgrade takes the PATH entry away and writes it again"
    files=$(msiinfo export "$file" File | tr -d '\r')
    for program in "${programs[@]}" THIRD-PARTY-NOTICES LICENSE; do
        grep -qP "\t\Q$program\E\.(exe|txt)\t" <<<"$files" || die "$base: installs no $program"
    done
    for program in "${programs[@]}"; do
        awk -F'\t' -v f="$program.exe" -v v="$version.0" '$1 == f && $5 == v { found = 1 } END { exit !found }' \
            <<<"$files" || die "$base: its file table gives $program.exe no version $version.0"
    done
}

# The web page: the modules of the WebAssembly archive, their manual pages
# as HTML, the browser WASI host with its licences, the licence and the
# notices, and a service worker that keeps each file offline.
check_web() {
    local file=$1 base dir path program listed shim
    base=$(basename "$file")
    unzip -q "$file" -d "$work/web"
    dir=$work/web/$name-$version-web
    for path in index.html tally.js tally.css run.js sw.js manual.css README.txt LICENSE \
        browser_wasi_shim/index.js browser_wasi_shim/LICENSE-MIT browser_wasi_shim/LICENSE-APACHE; do
        [[ -f $dir/$path ]] || die "$base: no $path"
    done
    check_notices "$base" "$dir/THIRD-PARTY-NOTICES" wasm32-wasi
    shim=$(awk '/"node_modules\/@bjorn3\/browser_wasi_shim": \{/ { on = 1 }
        on && /"version":/ { gsub(/[",]/, ""); print $2; exit }' package-lock.json)
    grep -qx "==== @bjorn3/browser_wasi_shim $shim" "$dir/THIRD-PARTY-NOTICES" ||
        die "$base: its notices do not name @bjorn3/browser_wasi_shim $shim, which it holds"
    for program in "${programs[@]}"; do
        cmp -s "$dir/$program.wasm" "$work/$name-$version-wasm32-wasi/bin/$program.wasm" ||
            die "$base: its $program.wasm is not the module of the WebAssembly archive"
        grep -qF "<title>${program^^}(1)</title>" "$dir/$program.html" 2>/dev/null ||
            die "$base: no manual page $program.html"
    done
    listed=$(sed -n 's/^const files = \[\(.*\)\];$/\1/p' "$dir/sw.js" | grep -o "'[^']*'" | tr -d "'" |
        grep -v '^\./$' | sort)
    [[ $listed == "$(cd "$dir" && find . -type f ! -name sw.js -printf '%P\n' | sort)" ]] ||
        die "$base: sw.js does not keep every file of the page offline"
}

# Every source package in the folder is there whole: each file that its
# .dsc lists, as the .dsc lists it.
check_sources() {
    local dsc file sum
    for dsc in "$dist"/*.dsc; do
        [[ -f $dsc ]] || continue
        while read -r file _ sum; do
            [[ -f $dist/$file ]] || die "$(basename "$dsc"): $file is not in the release"
            [[ $(sha256sum <"$dist/$file" | cut -d' ' -f1) == "$sum" ]] ||
                die "$file: does not match $(basename "$dsc")"
        done < <(dsc_files "$dsc")
    done
}

if [[ $1 == --baseline ]]; then
    for program in "${@:2}"; do
        check_baseline "$program" "$program"
    done
    exit 0
fi
# The version, from the source release's name or, in a release made from
# a source release, the x86-64 archive's.
version=
for file in "$dist/$name"-*.tar.gz; do
    file=${file##*/}
    if [[ $file =~ ^$name-([0-9.]+)\.tar\.gz$ || $file =~ ^$name-([0-9.]+)-linux-x86_64\.tar\.gz$ ]]; then
        version=${BASH_REMATCH[1]}
    fi
done
[[ -n $version ]] || die "$dist: no source release nor x86-64 archive to take the version from"

while read -r platform deb rpm archive setup; do
    [[ $archive != - ]] || continue
    file=$dist/$name-$version-$archive
    [[ -f $file ]] || die "$(basename "$file"): not in the release"
    case $archive in
    *.tar.gz) check_archive "$platform" "$file" ;;
    *.zip) check_zip "$file" ;;
    esac
    [[ $deb == - ]] || check_deb "$platform" "$deb" "$archive" "$dist/${name}_${version}_$deb.deb"
    [[ $rpm == - ]] || check_rpm "$platform" "$archive" "$dist/$name-$version-1.$rpm.rpm"
    [[ $setup == - ]] || check_msi "$dist/$name-$version-$setup"
done <<<"$table"
if grep -q ' wasm32-wasi\.tar\.gz ' <<<"$table"; then
    [[ -f $dist/$name-$version-web.zip ]] || die "$name-$version-web.zip: not in the release"
    check_web "$dist/$name-$version-web.zip"
fi
check_sources
# Arch Linux's build and the source RPM's link the same libraries as the
# x86-64 programs.
for file in "$dist"/*.src.rpm; do
    [[ -f $file ]] || continue
    [[ $(rpm -qp --qf '%{SOURCERPM} %{NAME} %{VERSION}' "$file") == "(none) $name $version" ]] ||
        die "$(basename "$file"): not the source RPM of $name $version"
    [[ $(rpm -qp --qf '%{URL}' "$file") == "$homepage" ]] || die "$(basename "$file"): its URL is not $homepage"
    [[ $(rpm -qp --qf '%{PACKAGER}' "$file") != '(none)' ]] || die "$(basename "$file"): names no packager"
    check_tag "$(basename "$file")" "$(rpm -qp --qf '%{LICENSE}' "$file" | terms)" \
        "$(notice_terms "$work/$name-$version-linux-x86_64/share/doc/$name/THIRD-PARTY-NOTICES")"
done
if [[ -f $dist/PKGBUILD ]]; then
    check_tag PKGBUILD "$(sed -n 's/^license=(\(.*\))$/\1/p' "$dist/PKGBUILD" | grep -o "'[^']*'" | tr -d "'")" \
        "$(notice_terms "$work/$name-$version-linux-x86_64/share/doc/$name/THIRD-PARTY-NOTICES")"
fi
echo "check-release: every artefact of $dist passes"
