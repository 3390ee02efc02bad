#!/usr/bin/env bash
# Fetches Debian source packages, each at exactly the version given, into
# DIR: the .dsc and the files it lists, each checked against it. It reads
# the source indexes of the Debian suites that this machine's apt uses,
# the security suite among them, through an apt configuration of its own in
# DIR/apt, so that the system's stays as it is. A version that the indexes
# no longer list is fetched from the pool folder that they give the
# package. A .dsc or a file of one that the mirror no longer serves stops
# the script with one line that names it: a release holds every file of
# the source of what it links, or is not made. Files already in DIR that
# match their .dsc are not fetched again.
# Usage: packaging/sources.sh DIR NAME=VERSION...
set -euo pipefail
# shellcheck source=packaging/lib/dsc.sh
. "$(dirname "$0")/lib/dsc.sh"
(($# >= 2)) || { echo 'usage: packaging/sources.sh DIR NAME=VERSION...' >&2 && exit 2; }
dir=$(realpath -m "$1")
shift
apt=$dir/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
export LC_ALL=C

die() {
    echo "sources: $*" >&2
    exit 1
}

# shellcheck disable=SC2016 # apt's own $(FIELD)s
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
    'Origin: Debian' | sort -u | awk '{ print "deb-src " $1 " " $2 " " $3 }' >"$apt/sources.list"
[[ -s $apt/sources.list ]] || die "apt uses no Debian suite on this machine"
# A release made at another date (CI's test of one, under faketime) still
# reads the indexes.
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Acquire::Check-Valid-Until=false
    -o Acquire::Check-Date=false -o APT::Sandbox::User="$(id -un)" -q)
apt-get "${options[@]}" update >"$apt/update.log" 2>&1 ||
    die "cannot read the source indexes: $(tail -1 "$apt/update.log")"
mapfile -t mirrors < <(awk '{ print $2 }' "$apt/sources.list" | sort -u)

matches() {
    [[ -f $1 && $(stat -c %s "$1") == "$2" && $(sha256sum <"$1" | cut -d' ' -f1) == "$3" ]]
}
# A file of a source package, from the first mirror and pool folder that
# serves it.
fetch() {
    local file=$1 out=$2 mirror folder
    for mirror in "${mirrors[@]}"; do
        for folder in "${folders[@]}"; do
            if /usr/lib/apt/apt-helper "${options[@]}" download-file "${mirror%/}/$folder/$file" \
                "$out.part" >/dev/null 2>&1; then
                mv "$out.part" "$out"
                return 0
            fi
        done
    done
    rm -f "$out.part"
    return 1
}

for wanted in "$@"; do
    name=${wanted%%=*}
    version=${wanted#*=}
    dsc=$(dsc_name "$name" "$version")
    mapfile -t folders < <(apt-cache "${options[@]}" showsrc "$name" 2>/dev/null |
        awk '/^Directory:/ { print $2 }' | sort -u)
    ((${#folders[@]} > 0)) || die "no source package $name in the indexes"
    [[ -f $dir/$dsc ]] || fetch "$dsc" "$dir/$dsc" || die "cannot fetch $dsc"
    while read -r file size sum; do
        matches "$dir/$file" "$size" "$sum" && continue
        rm -f "$dir/$file"
        fetch "$file" "$dir/$file" || die "the mirror does not serve $file of $dsc"
        matches "$dir/$file" "$size" "$sum" || die "$file does not match $dsc"
    done < <(dsc_files "$dir/$dsc")
done
