# Writes packaging/changelog, Debian's format, as an RPM %changelog: each
# entry's date, maintainer and version, then its items. A sign-off of
# @PROJECT_CONTACT@ is the project's contact, CONTACT (CMakeLists.txt's
# PROJECT_CONTACT, the one place it is written).
# Usage: awk -v release=RELEASE -v contact=CONTACT -f packaging/rpm-changelog.awk packaging/changelog
BEGIN {
    if (contact == "") {
        print "rpm-changelog.awk: no contact (-v contact=...)" > "/dev/stderr"
        exit 2
    }
}
/^[^ ]/ {
    version = $2
    gsub(/[()]/, "", version)
    n = 0
    next
}
/^  \* / {
    items[++n] = substr($0, 5)
    next
}
/^    / {
    sub(/^ +/, "")
    items[n] = items[n] " " $0
    next
}
/^ -- / {
    line = substr($0, 5)
    split(line, parts, "  ")
    if (parts[1] == "@PROJECT_CONTACT@")
        parts[1] = contact
    split(parts[2], date, /[ ,]+/)
    printf "%s* %s %s %s %s %s - %s-%s\n", (entries++ ? "\n" : ""), date[1], date[3], date[2], date[4], parts[1], version, release
    for (i = 1; i <= n; i++)
        printf "- %s\n", items[i]
}
