# shellcheck shell=bash
# The release of this commit, and the packages of the version after it,
# for the steps that check or install them; each is made once for a commit
# and kept in build/ci for the steps after.

export GNUPGHOME=$state/gnupg
# build/dist as packaging/release.sh makes it, after the release preset's
# build, which it must leave as it was, and signed with a key without a
# passphrase made for it.
release() {
    local commit fingerprint
    commit=$(git rev-parse HEAD)
    if [[ $(cat "$state/released" 2>/dev/null) == "$commit" ]] &&
        gpg --batch --quiet --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>/dev/null; then
        return 0
    fi
    rm -f "$state/released"
    cmake --workflow --preset release >/dev/null
    gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$GNUPGHOME" && mkdir -m 700 "$GNUPGHOME"
    gpg --batch --quiet --passphrase '' --quick-gen-key 'tally tools CI <ci@tally-tools.invalid>' \
        ed25519 sign 1d 2>/dev/null
    fingerprint=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
    RELEASE_SIGNING_KEY=$fingerprint packaging/release.sh
    [[ -f build/release/CMakeCache.txt ]] || die 'the release removed the release preset build'
    echo "$commit" >"$state/released"
}

# The packages of the version after this one, from a clone with it raised,
# in $newer/build/newer; the clone keeps the raised version uncommitted.
newer_version=${version%.*}.$((${version##*.} + 1))
newer=$state/newer
newer_packages() {
    local commit
    commit=$(git rev-parse HEAD)
    [[ $(cat "$state/newer.made" 2>/dev/null) != "$commit" ]] || return 0
    rm -f "$state/newer.made"
    rm -rf "$newer" && git clone -q "$PWD" "$newer"
    sed -i "s/^    VERSION $version\$/    VERSION $newer_version/" "$newer/CMakeLists.txt"
    (cd "$newer" && cmake --preset dist -B build/newer -DPLATFORM=linux-x86_64 &&
        cmake --build build/newer && cd build/newer && cpack -G 'DEB;RPM') >"$scratch/newer.log" 2>&1 ||
        { cat "$scratch/newer.log"; die "no packages of $newer_version"; }
    [[ -f $newer/build/newer/${name}_${newer_version}_amd64.deb ]] || die "no $newer_version .deb"
    cmake --install "$newer/build/newer" --strip --prefix "$newer/$name-$newer_version-linux-x86_64" >/dev/null
    tar -czf "$newer/build/newer/$name-$newer_version-linux-x86_64.tar.gz" -C "$newer" \
        "$name-$newer_version-linux-x86_64"
    echo "$commit" >"$state/newer.made"
}
