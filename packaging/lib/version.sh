# shellcheck shell=sh
# The project's version, for shell scripts: source this file, then
# `project_version` prints the version that the file VERSION holds, the one
# place it is written (CMakeLists.txt reads it too), or stops with a line
# saying what is wrong with it.
project_version() {
    _version=$(cat "${PROJECT_VERSION_FILE:-VERSION}" 2>/dev/null) || {
        echo "VERSION: cannot read it" >&2
        return 1
    }
    case $_version in
    '') echo 'VERSION: empty; it holds the version, as 1.2.3' >&2 && return 1 ;;
    *[!0-9.]* | .* | *. | *..*) echo "VERSION: '$_version' is no version, as 1.2.3" >&2 && return 1 ;;
    esac
    printf '%s\n' "$_version"
}

# The project's home page and contact, which CMakeLists.txt alone writes
# (HOMEPAGE_URL and PROJECT_CONTACT): `project_homepage` and
# `project_contact` print them, or stop with a line saying what is
# missing; `project_placeholder` succeeds where either is still a
# placeholder, under a domain reserved for examples or tests.
_project_field() {
    _field=$(sed -n "s/^ *$1 \"\\([^\"]*\\)\")\\{0,1\\}\$/\\1/p" "${PROJECT_LISTS_FILE:-CMakeLists.txt}" | head -1)
    [ -n "$_field" ] || {
        echo "CMakeLists.txt: no $1 \"...\"" >&2
        return 1
    }
    printf '%s\n' "$_field"
}
project_homepage() {
    _project_field HOMEPAGE_URL
}
project_contact() {
    _project_field 'set(PROJECT_CONTACT'
}
project_placeholder() {
    _homepage=$(project_homepage) && _contact=$(project_contact) || return 2
    printf '%s\n%s\n' "$_homepage" "$_contact" |
        grep -qE '(\.(example|invalid|test|localhost)|[/@]localhost)([/:>]|$)'
}
