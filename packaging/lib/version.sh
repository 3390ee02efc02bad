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
