# shellcheck shell=bash
# What every step starts with: the top of the checkout as the current
# folder, a scratch folder removed at exit with whatever the step added to
# the list of things to undo (at_exit), the table of platforms, and the
# helpers that several steps share. What one step makes for another is
# handed on by the pipeline as the artefacts of its job; run by hand, a
# step makes what it needs when it is not there, and build/ci keeps the
# commit that each such thing was made of.
set -euo pipefail
# A helper that fails inside $(…) stops the step there too.
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

step=$(basename "$0")
# A step whose header says it needs root stops at once without it.
if grep -q '^# Needs: root' "$0" && ((EUID != 0)); then
    echo "$step: needs root" >&2
    exit 1
fi
# shellcheck source=packaging/lib/version.sh
. packaging/lib/version.sh
mapfile -t tools <programs.txt
name=tally-tools
state=$PWD/build/ci
version=$(project_version) || exit 1
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
mkdir -p "$state"
scratch=$(mktemp -d)
users=()
undo=()

die() {
    echo "$step: $*" >&2
    exit 1
}
# A job left running, with everything it started.
kill_tree() {
    local child
    for child in $(pgrep -P "$1"); do
        kill_tree "$child"
    done
    kill "$1" 2>/dev/null || true
}
# Adds a command to what the step undoes at exit, before the users it made
# and its scratch folder go; the last added runs first.
at_exit() {
    undo+=("$*")
}
cleanup() {
    local pid user i
    for pid in $(jobs -p); do
        kill_tree "$pid"
    done
    wait
    for ((i = ${#undo[@]} - 1; i >= 0; i--)); do
        eval "${undo[i]}" || true
    done
    [[ ! -d ${GNUPGHOME-} ]] || gpgconf --kill gpg-agent 2>/dev/null || true
    for user in "${users[@]}"; do
        userdel "$user" 2>/dev/null || true
    done
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
# A command that stops the step says so, with its line.
set -E
trap 'echo "$step: line $LINENO: status $? of: $BASH_COMMAND" >&2' ERR
# Stopped, it still undoes what it did.
trap 'exit 130' INT
trap 'exit 143' TERM

# The table of platforms, by name; a launcher as a CMake list.
# shellcheck source=packaging/lib/platforms.sh
. packaging/lib/platforms.sh
declare -A toolchain launcher deb_arch rpm_arch archive setup
platforms=()
table=$(platforms name toolchain launcher deb rpm archive setup) || exit 1
while read -r platform file launch deb rpm arch program; do
    [[ $launch != - ]] || launch=
    launch=${launch//,/;}
    platforms+=("$platform")
    toolchain[$platform]=$file
    launcher[$platform]=$launch
    deb_arch[$platform]=$deb
    rpm_arch[$platform]=$rpm
    archive[$platform]=$arch
    setup[$platform]=$program
done <<<"$table"

# The whole suite against the programs in a folder, started through a
# launcher (a CMake list; none to start them directly).
suite() {
    local dir=$1 through=${2-} system=${3:-Linux} log=$scratch/suite.log
    if ! TEST_PROGRAMS_DIR=$dir TEST_PROGRAMS_LAUNCHER=$through TEST_PROGRAMS_SYSTEM=$system \
        cmake --workflow --preset suite >"$log" 2>&1; then
        cat "$log"
        die "the suite fails on $dir${through:+ through ${through//;/ }}"
    fi
    echo "suite: $(grep -E '^[0-9]+% tests passed' "$log"): $dir${through:+ through ${through//;/ }}"
}

# The npm packages that package-lock.json pins (Node 24, the page's WASI
# host, its browser driver and the pipeline's engine), into node_modules,
# from npm's cache where it has them.
npm_packages() {
    npm ci --prefer-offline --no-audit --no-fund --loglevel=error
}

# The lines of one README block, the one that opens with "```sh TAG". Their
# version must be the project's.
readme_lines() {
    local lines found
    lines=$(awk -v tag="$1" '$0 == "```sh " tag { on = 1; next } on && /^```$/ { exit } on' README.md)
    [[ -n $lines ]] || die "README.md: no block sh $1"
    # A block may name no version: grep's status 1 then is no failure.
    while read -r found; do
        [[ $found == "$version" ]] || die "README.md: block sh $1 names version $found, not $version"
    done < <({ grep -oE '[0-9]+\.[0-9]+\.[0-9]+' <<<"$lines" || true; } | sort -u)
    printf '%s\n' "$lines"
}

# A new user of this run, named in $user and removed at its end, with a
# login shell (bash by default) and a home made from a skeleton folder (an
# empty one by default).
new_user() {
    local home=$1 shell=${2:-/bin/bash} skel=${3:-$scratch/skel}
    user=tally-ci-$$-${#users[@]}
    mkdir -p "$scratch/skel"
    useradd --home-dir "$home" --create-home --skel "$skel" --shell "$shell" "$user"
    users+=("$user")
    chmod 755 "$scratch"
}
# Runs a command as a user, with only what a login gives it in its
# environment: the user's home and shell, and the system's PATH.
as_user() {
    local user=$1 entry
    shift
    IFS=: read -r -a entry < <(getent passwd "$user")
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="${entry[5]}" SHELL="${entry[6]}" PATH=/usr/bin:/bin "$@"
}
# Runs lines as a user, one at a time, in a folder; a line that fails shows
# with what it printed.
run_lines() {
    local user=$1 dir=$2 lines=$3 line report
    while IFS= read -r line; do
        if ! report=$(cd "$dir" && as_user "$user" bash -euo pipefail -c "$line" 2>&1); then
            printf '%s\n' "$report" >&2
            echo "$step: this line fails: $line" >&2
            return 1
        fi
    done <<<"$lines"
}
