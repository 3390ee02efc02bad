# shellcheck shell=sh
# Helpers for Debian source packages, shared by sh and bash scripts:
#   dsc_name NAME VERSION   the name of the package's .dsc (no epoch)
#   dsc_files DSC           the files that a .dsc lists: name, size and
#                           SHA-256, a line each
dsc_name() {
    printf '%s_%s.dsc\n' "$1" "${2#*:}"
}
dsc_files() {
    awk '/^Checksums-Sha256:/ { on = 1; next } on && /^ / { print $3, $2, $1; next } on { exit }' "$1"
}
