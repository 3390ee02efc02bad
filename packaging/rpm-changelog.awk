# Writes packaging/changelog, Debian's format, as an RPM %changelog: each
# entry's date, maintainer and version, then its items.
# Usage: awk -v release=RELEASE -f packaging/rpm-changelog.awk packaging/changelog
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
    split(parts[2], date, /[ ,]+/)
    printf "%s* %s %s %s %s %s - %s-%s\n", (entries++ ? "\n" : ""), date[1], date[3], date[2], date[4], parts[1], version, release
    for (i = 1; i <= n; i++)
        printf "- %s\n", items[i]
}
