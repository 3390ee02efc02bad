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
# The signing key of CI, made without a passphrase for this run, whose
# fingerprint it prints; its public half is in build/ci/signing-key.asc for
# the steps that check the signature.
signing_key() {
    gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$GNUPGHOME" && mkdir -m 700 "$GNUPGHOME"
    gpg --batch --quiet --passphrase '' --quick-gen-key 'tally tools CI <ci@tally-tools.invalid>' \
        ed25519 sign 1d 2>/dev/null
    gpg --batch --armor --export >"$state/signing-key.asc"
    gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
# Whether the release is signed by CI's key, which the job that made it
# handed on in build/ci/signing-key.asc.
signed() {
    if [[ ! -d $GNUPGHOME && -f $state/signing-key.asc ]]; then
        mkdir -m 700 "$GNUPGHOME"
        gpg --batch --quiet --import "$state/signing-key.asc" 2>/dev/null
    fi
    gpg --batch --quiet --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>/dev/null
}
# The whole release in build/dist, put together from its parts and signed
# with CI's key, as packaging/release.sh --assemble does.
release() {
    local fingerprint line
    made released && signed && return 0
    rm -f "$state/released"
    release_part source
    for line in "${platforms[@]}"; do
        [[ ${archive[$line]} == - ]] || release_part "$line"
    done
    fingerprint=$(signing_key)
    [[ -n $fingerprint ]] || die 'no signing key'
    RELEASE_SIGNING_KEY=$fingerprint packaging/release.sh --assemble >"$scratch/assemble.log" 2>&1 ||
        { cat "$scratch/assemble.log" >&2 && die 'the parts do not make a release'; }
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
