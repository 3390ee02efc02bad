#!/usr/bin/env bash
# Proposes, for each member that the static links took from a library, the
# file of the library's source tree that it was made from and that file's
# licence, as lines of packaging/member-licences.txt, for a person to
# review before they go there. A link map names members only
# (ARCHIVE(MEMBER)), so a member's candidates are the .c, .S and .s files
# of its name in TREE, those of other processors and systems left out;
# of several, the one that the build's own sysdeps prefer (Linux and the
# processor before the generic ones) is proposed. licensecheck reads each
# candidate. A line ends in "# review: WHY" where the candidates' licences
# disagree, where licensecheck is unsure ("and/or", UNKNOWN) or where no
# file has the member's name (a file that the build generates).
# The members are those of the archives named in each build's maps and
# the start files beside them; a build's processor is its platform's.
# Usage: packaging/scan-licences.sh SOURCE TREE ARCHIVES BUILD...
#   SOURCE    the name that the lines carry (glibc)
#   TREE      the unpacked source (dpkg-source -x glibc_VERSION.dsc)
#   ARCHIVES  the archives' names, comma-separated (libc.a,libm.a)
#   BUILD     a build folder of the dist preset (build/dist-linux-arm64)
set -euo pipefail
(($# >= 4)) || { echo 'usage: packaging/scan-licences.sh SOURCE TREE ARCHIVES BUILD...' >&2 && exit 2; }
source=$1 tree=$(realpath "$2") archives=$3
shift 3
here=$(dirname "$0")
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The folders that belong to a processor other than the build's, or to
# another system: glibc's sysdeps/, GCC's config/, musl's arch folders.
cpus='alpha arc csky hppa ia64 loongarch m68k microblaze mips nios2 or1k sh sparc i386 x86 x86_64
    aarch64 arm powerpc rs6000 s390 riscv wasm32 wasm64'
others='mach hurd htl bsd fbtl x32 powerpc32 s390-32 rv32 wordsize-32 ldbl-96 ldbl-128 ldbl-128ibm
    bfin pa c6x cris epiphany frv gcn h8300 m32c m32r mcore mmix mn10300 msp430 nds32 nvptx pdp11
    pru rl78 rx v850 vax visium xtensa avr bpf cr16 darwin qnx aix hpux vxworks mingw cygwin djgpp
    solaris newlib bionic dragonfly uclibc musl rtems nds32'
own_of() {
    # Windows is MinGW-w64's, whose GCC files are under mingw and cygwin.
    if [[ $2 == windows-* ]]; then echo 'mingw cygwin mingw32 mingw32-w64 generic'; else echo 'gnu gnu-linux'; fi
    case $1 in
    # GCC's x86-64 files are under config/i386/, glibc's are not.
    x86_64) echo "x86 x86_64 wordsize-64 ldbl-96 $([[ -d $tree/libgcc ]] && echo i386)" ;;
    i686) echo 'x86 i386 wordsize-32 ldbl-96' ;;
    aarch64) echo 'aarch64 wordsize-64 ldbl-128' ;;
    arm) echo 'arm wordsize-32' ;;
    ppc64le) echo 'powerpc rs6000 wordsize-64 ldbl-128ibm' ;;
    riscv64) echo 'riscv wordsize-64 ldbl-128' ;;
    s390x) echo 's390 wordsize-64 ldbl-128' ;;
    *) echo "$1" ;;
    esac
}

# Every source file of the tree by its name, tests and tools left out.
(cd "$tree" && find . -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.S' -o -name '*.s' \) \
    ! -path './benchtests/*' ! -path './scripts/*' ! -path './manual/*' ! -path './conform/*' \
    ! -path './debian/*' ! -path './.pc/*' ! -path './localedata/*' ! -name 'tst-*' ! -name 'test-*' |
    sed 's|^\./||' | awk '{ n = $0; sub(/.*\//, "", n); sub(/\.(c|cc|cpp|S|s)$/, "", n); print n "\t" $0 }' |
    sort) >"$work/index"

# Members by processor: "processor member" lines.
# shellcheck source=packaging/lib/platforms.sh
. "$here/lib/platforms.sh"
for build in "$@"; do
    platform=${build%/}
    platform=${platform##*/dist-}
    processor=$(cd "$here/.." && platforms name processor | awk -v p="$platform" '$1 == p { print $2 }')
    [[ -n $processor ]] || { echo "scan-licences: $build: no platform $platform" >&2 && exit 1; }
    cat "$build"/maps/*.map | awk -v names="$archives" -v cpu="$processor:$platform" '
        BEGIN { n = split(names, a, ","); for (i = 1; i <= n; i++) want[a[i]] = 1 }
        /^\/[^ (]*\.a\(/ {
            path = $0; sub(/\(.*/, "", path); member = $0; sub(/^[^(]*\(/, "", member); sub(/\).*/, "", member)
            name = path; sub(/.*\//, "", name); folder = path; sub(/\/[^\/]*$/, "", folder)
            if (name in want) { print cpu "\t" name "(" member ")"; folders[folder] = 1 }
        }
        /^(LOAD )?\/[^ ]*\.o$/ { sub(/^LOAD /, ""); starts[$0] = 1 }
        END {
            for (s in starts) { f = s; sub(/\/[^\/]*$/, "", f); n = s; sub(/.*\//, "", n)
                for (g in folders) if (system("test \"$(realpath " f ")\" = \"$(realpath " g ")\"") == 0) print cpu "\t" n }
        }'
done | sort -u >"$work/members"

# The plausible candidates of a member on a processor, most preferred first.
candidates() {
    local cpu=$1 name=$2 own
    own=$(own_of "${cpu%%:*}" "${cpu#*:}" | tr '\n' ' ')
    awk -F'\t' -v n="$name" '$1 == n { print $2 }' "$work/index" |
        awk -v own="$own" -v cpus="$cpus" -v others="$others" '
        BEGIN {
            split(own, o, " "); for (i in o) mine[o[i]] = 1
            split(cpus " " others, f, /[ \n]+/); for (i in f) if (!(f[i] in mine)) foreign[f[i]] = 1
        }
        {
            k = split($0, part, "/")
            for (i = 1; i < k; i++) if (part[i] in foreign) next
            if (part[1] == "sysdeps") {
                rank = 3
                if ($0 ~ /^sysdeps\/unix\/sysv\/linux\//) rank = 2
                own = 0
                for (i = 2; i < k; i++) if (part[i] in mine) own = 1
                if (own) rank = rank == 2 ? 0 : 1
                if ($0 ~ /^sysdeps\/generic\//) rank = 4
            } else {
                rank = 5
                for (i = 1; i < k; i++) if (part[i] in mine) rank = 4
            }
            print rank "\t" k "\t" $0
        }' | sort -k1,1n -k2,2nr | cut -f3
}

# The candidates of every member on every processor, then what
# licensecheck reads in each, in one run.
while IFS=$'\t' read -r cpu member; do
    name=${member#*(}
    name=${name%)}
    # MinGW-w64's automake names members after their library too.
    name=$(sed -E 's/^lib(32|64)_lib[a-z0-9_]+_a-//' <<<"${name%.o}")
    candidates "$cpu" "$name" | awk -v m="$member" -v c="$cpu" '{ print m "\t" c "\t" NR "\t" $0 }'
done <"$work/members" >"$work/candidates"
cut -f4 "$work/candidates" | sort -u >"$work/files"
: >"$work/licences" && : >"$work/includes"
scan() {
    (cd "$tree" && xargs -d '\n' licensecheck --shortname-scheme=spdx -m --lines 0) |
        awk -F'\t' '{ print $1 "\t" ($2 == "" ? "UNKNOWN" : $2) }'
}
# A file without a notice is often one that includes another source file
# with other settings: the included file's licence is then its own. The
# included files are scanned too, three levels deep.
new=$work/files
for _ in 1 2 3; do
    [[ -s $new ]] || break
    scan <"$new" >>"$work/licences"
    awk -F'\t' '$2 == "UNKNOWN" { print $1 }' "$work/licences" | sort -u | while read -r file; do
        sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+\.[cSs])[>"].*/\1/p' \
            "$tree/$file" | while read -r included; do
            # A file that includes its own name takes the next one of the
            # include path: any other of that name, here.
            for path in "$(dirname "$file")/$included" "$included" \
                $(awk -F'\t' -v n="${included%.*}" '$1 == n { print $2 }' "$work/index"); do
                path=$(realpath -m --relative-to="$tree" "$tree/$path")
                if [[ -f $tree/$path && $path != "$file" ]]; then
                    printf '%s\t%s\n' "$file" "$path"
                    [[ $included == */* || $(basename "$file") != "$included" ]] && break
                fi
            done
        done
    done | sort -u >"$work/includes"
    cut -f2 "$work/includes" | sort -u | grep -vxFf <(cut -f1 "$work/licences") >"$work/new" || true
    new=$work/new
done
# A file's licence, through the files it includes where it has none.
declare -A own via
while IFS=$'\t' read -r file licence; do own[$file]=$licence; done <"$work/licences"
while IFS=$'\t' read -r file included; do via[$file]+=" $included"; done <"$work/includes"
licence_of() {
    local file=$1 depth=${2-0} included
    if [[ ${own[$file]-UNKNOWN} != UNKNOWN || -z ${via[$file]-} || $depth == 3 ]]; then
        echo "${own[$file]-UNKNOWN}"
        return
    fi
    for included in ${via[$file]}; do
        licence_of "$included" $((depth + 1))
    done | sort -u
}
for file in "${!own[@]}"; do
    printf '%s\t%s\n' "$file" "$(licence_of "$file" | paste -sd'&' -)"
done | sort >"$work/licences.via"

# Files that a notice of another holder may be in, which licensecheck may
# not name: a file and those it includes.
family() {
    local file=$1 depth=${2-0} included
    echo "$file"
    ((depth < 3)) || return 0
    for included in ${via[$file]-}; do family "$included" $((depth + 1)); done
}
foreign='Sun Microsystems|Regents of the University|Permission to use|Permission is hereby granted|[Ll]icen[cs]e[ds]? under|Public Domain|public domain'

# A line each member, whatever the processor.
cut -f2 "$work/members" | sort -u | while read -r member; do
    chosen=$(awk -F'\t' -v m="$member" '$1 == m && $3 == 1 { print $4 }' "$work/candidates" | sort -u)
    if [[ -z $chosen ]]; then
        printf '%s\t%s\t-\t-\t# review: no file of its name\n' "$source" "$member"
        continue
    fi
    of() {
        awk -F'\t' 'NR == FNR { want[$0] = 1; next } $1 in want { print $2 }' - "$work/licences.via" | tr '&' '\n' | sort -u
    }
    licences=$(awk -F'\t' -v m="$member" '$1 == m { print $4 }' "$work/candidates" | sort -u | of)
    chosen_licences=$(of <<<"$chosen")
    note=
    if [[ $(wc -l <<<"$licences") != 1 ]]; then
        note="# review: candidates under $(paste -sd';' - <<<"$licences")"
    elif grep -qE 'and/or|UNKNOWN' <<<"$licences"; then
        note="# review: licensecheck reads $licences"
    fi
    for file in $chosen; do
        mapfile -t family < <(family "$file" | sort -u)
        included=$(printf "%s\n" "${family[@]}" | grep -vxF "$file" | paste -sd" " -) || true
        [[ -z $included ]] || note+=" # $file includes $included"
        kept=$(cd "$tree" && grep -ohE "$foreign" "${family[@]}" | sort -u | paste -sd';' -) || true
        [[ -z $kept ]] || note+=" # review: $file: $kept"
    done
    printf '%s\t%s\t%s\t%s\t%s\n' "$source" "$member" "$(paste -sd, - <<<"$chosen")" \
        "$(paste -sd';' - <<<"$chosen_licences")" "$note"
done
