# shellcheck shell=bash
# The release's artefacts for the steps that check or install them: one
# platform's part, the whole release, and the packages of the version after
# this one. In the pipeline each comes from the job that makes it; by hand
# a step makes what is missing or was made of another commit.

dist=build/dist
parts=build/parts
export GNUPGHOME=$state/gnupg
commit=$(git rev-parse HEAD)

# Whether build/ci holds STAMP for this commit.
made() {
    [[ $(cat "$state/$1" 2>/dev/null) == "$commit" ]]
}
# One part of the release, in build/parts/PART, as packaging/release.sh
# --platform PART (or --source, for PART source) writes it.
release_part() {
    local part=$1 log=$scratch/part-$1.log option=(--platform "$1")
    [[ $part != source ]] || option=(--source)
    made "part-$part" && [[ -d $parts/$part ]] && return 0
    rm -f "$state/part-$part"
    packaging/release.sh "${option[@]}" >"$log" 2>&1 || { cat "$log" >&2 && die "no release part $part"; }
    echo "$commit" >"$state/part-$part"
}
# The release's signing key, from the protected CI variable
# TALLY_SIGNING_KEY: an armoured secret key without a passphrase, or the
# name of a file that holds one, as a variable of GitLab's type File gives
# it. Imported into a gpg home of this run, it prints its fingerprint, and
# its public half goes to build/ci/signing-key.asc for the steps that
# check the signature; without the variable it prints nothing.
signing_key() {
    local key=${TALLY_SIGNING_KEY-}
    rm -f "$state/signing-key.asc"
    [[ -n $key ]] || return 0
    gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$GNUPGHOME" && mkdir -m 700 "$GNUPGHOME"
    if [[ -f $key ]]; then
        gpg --batch --quiet --import "$key" 2>/dev/null
    else
        gpg --batch --quiet --import <<<"$key" 2>/dev/null
    fi || die 'TALLY_SIGNING_KEY: gpg cannot import it as a secret key'
    gpg --batch --armor --export >"$state/signing-key.asc"
    gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
# Whether the release's signature verifies with the key that the job that
# made it handed on in build/ci/signing-key.asc.
signed() {
    [[ -f $dist/SHA256SUMS.asc && -f $state/signing-key.asc ]] || return 1
    if [[ ! -d $GNUPGHOME ]]; then
        mkdir -m 700 "$GNUPGHOME"
        gpg --batch --quiet --import "$state/signing-key.asc" 2>/dev/null
    fi
    gpg --batch --quiet --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>/dev/null
}
# The whole release in build/dist, put together from its parts as
# packaging/release.sh --assemble does: signed with the key of
# TALLY_SIGNING_KEY, and with no SHA256SUMS.asc without it.
release() {
    local fingerprint line
    if made released && [[ -f $dist/SHA256SUMS ]]; then
        [[ ! -f $dist/SHA256SUMS.asc ]] || signed && return 0
    fi
    rm -f "$state/released"
    release_part source
    for line in "${platforms[@]}"; do
        [[ ${archive[$line]} == - ]] || release_part "$line"
    done
    fingerprint=$(signing_key)
    [[ -n $fingerprint || -z ${TALLY_SIGNING_KEY-} ]] || die 'TALLY_SIGNING_KEY: no secret key in it'
    RELEASE_SIGNING_KEY=$fingerprint packaging/release.sh --assemble >"$scratch/assemble.log" 2>&1 ||
        { cat "$scratch/assemble.log" >&2 && die 'the parts do not make a release'; }
    if [[ -n $fingerprint ]]; then
        signed || die "SHA256SUMS.asc does not verify with the key of TALLY_SIGNING_KEY ($fingerprint)"
        echo "release: SHA256SUMS signed with $fingerprint, the key of TALLY_SIGNING_KEY"
    else
        [[ ! -e $dist/SHA256SUMS.asc ]] || die 'a release without TALLY_SIGNING_KEY holds SHA256SUMS.asc'
        echo 'release: no TALLY_SIGNING_KEY, the protected variable of the signing key: the release is not signed'
    fi
    echo "$commit" >"$state/released"
}

# The packages of the version after this one, built from a clone with the
# version raised, in build/ci/newer: its .deb, its .rpm, its x86-64 archive
# and its source tarball.
newer_version=${version%.*}.$((${version##*.} + 1))
newer=$state/newer
newer_packages() {
    local clone=$scratch/newer-clone snapshot
    made newer.made && [[ -d $newer ]] && return 0
    rm -rf "$state/newer.made" "$newer" && mkdir -p "$newer"
    git clone -q "$PWD" "$clone"
    echo "$newer_version" >"$clone/VERSION"
    (cd "$clone" && cmake --preset dist -B build/newer -DPLATFORM=linux-x86_64 &&
        cmake --build build/newer && cd build/newer && cpack -G 'DEB;RPM') >"$scratch/newer.log" 2>&1 ||
        { cat "$scratch/newer.log"; die "no packages of $newer_version"; }
    cp "$clone/build/newer/"*.deb "$clone/build/newer/"*.rpm "$newer/"
    [[ -f $newer/${name}_${newer_version}_amd64.deb ]] || die "no $newer_version .deb"
    cmake --install "$clone/build/newer" --strip --prefix "$scratch/$name-$newer_version-linux-x86_64" >/dev/null
    tar -czf "$newer/$name-$newer_version-linux-x86_64.tar.gz" -C "$scratch" \
        "$name-$newer_version-linux-x86_64"
    # The raised version, uncommitted in the clone, as a source release.
    snapshot=$(git -C "$clone" -c user.name=ci -c user.email=ci@tally-tools.invalid stash create)
    [[ -n $snapshot ]] || die 'no snapshot of the raised version'
    git -C "$clone" archive --format=tar --prefix="$name-$newer_version/" "$snapshot" |
        gzip -9n >"$newer/$name-$newer_version.tar.gz"
    echo "$commit" >"$state/newer.made"
}
