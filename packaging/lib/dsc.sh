# shellcheck shell=sh
# Helpers for Debian source packages, shared by sh and bash scripts:
#   dsc_name NAME VERSION   the name of the package's .dsc (no epoch)
#   dsc_files DSC           the files that a .dsc lists: name, size and
#                           SHA-256, a line each
#   deb_source DEB          the source package and version that a .deb was
#                           built from
dsc_name() {
    printf '%s_%s.dsc\n' "$1" "${2#*:}"
}
dsc_files() {
    awk '/^Checksums-Sha256:/ { on = 1; next } on && /^ / { print $3, $2, $1; next } on { exit }' "$1"
}

# The source package and version that a .deb was built from, as "SOURCE
# VERSION": its Source field names the source, with the source's version in
# parentheses where it differs from the package's, or is empty where the
# source has the package's name.
deb_source() {
    deb_source_name=$(dpkg-deb -f "$1" Source)
    deb_source_version=$(dpkg-deb -f "$1" Version)
    case $deb_source_name in
    *'('*')'*)
        deb_source_version=${deb_source_name#*(}
        deb_source_version=${deb_source_version%)*}
        ;;
    esac
    deb_source_name=${deb_source_name%% *}
    echo "${deb_source_name:-$(dpkg-deb -f "$1" Package)} $deb_source_version"
}
