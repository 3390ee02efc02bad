#!/usr/bin/env bash
# Makes the Windows setup program: an MSI that installs the programs, their
# pages and the licence from DIR into Program Files\tally-tools, shows the
# project's name, version and publisher among the installed programs, adds
# the folder to the end of the system PATH, after Windows' own folders, as
# installers do, and takes it off again on removal.
# Windows Installer edits PATH itself (the Environment table, which msibuild
# adds to what wixl writes), so no entry is ever read into a string of a
# fixed size and cut short. A newer version replaces an older one. Built
# again from the same DIR and version at the same SOURCE_DATE_EPOCH, the
# MSI is the same bit for bit: its codes come from the version, and both
# tools run at that time.
# Usage: SOURCE_DATE_EPOCH=TIME packaging/msi.sh DIR VERSION OUT.msi
set -euo pipefail
if (($# != 3)) || [[ ! -d $1 || -z $2 || -z ${SOURCE_DATE_EPOCH-} ]]; then
    echo 'usage: SOURCE_DATE_EPOCH=TIME packaging/msi.sh DIR VERSION OUT.msi' >&2
    exit 2
fi
dir=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A GUID made from a name, the same for the same name.
guid() {
    sha256sum <<<"$1" | sed -E 's/^(.{8})(.{4})(.{4})(.{4})(.{12}).*/\1-\2-\3-\4-\5/' | tr a-f A-F
}
package=$(guid "tally-tools package $version")
files=
for file in "$dir"/*; do
    base=$(basename "$file")
    files+="            <File Id=\"$base\" Source=\"$base\"/>"$'\n'
done
sed -e "s|@VERSION@|$version|g" \
    -e "s|@PRODUCT@|$(guid "tally-tools product $version")|" \
    -e "s|@PACKAGE@|$package|" \
    -e "s|@COMPONENT@|$(guid "tally-tools programs")|" \
    tally-tools.wxs.in | awk -v files="$files" '/@FILES@/ { printf "%s", files; next } { print }' \
    >"$work/tally-tools.wxs"
at=$(date -u -d "@$SOURCE_DATE_EPOCH" "+%Y-%m-%d %H:%M:%S")
(cd "$dir" && faketime -f "$at" wixl -a x64 -o "$work/tally-tools.msi" "$work/tally-tools.wxs")
# Windows Installer writes the PATH entry on install and removes it on
# removal only when the sequence has those actions. A newer version
# removes the older one once it has installed itself, not before, where
# wixl puts it: the component, whose code every version shares, then
# stays, and so does its PATH entry. Taken off and written again, the
# entry would follow an empty one under Wine, whose Windows Installer
# leaves the separator of a last entry that it takes off.
msiinfo export "$work/tally-tools.msi" InstallExecuteSequence |
    awk -F'\t' -v OFS='\t' '$1 == "RemoveExistingProducts" { $3 = "6550\r" } { print }' \
        >"$work/InstallExecuteSequence.idt"
printf '%s\t\t%s\r\n' RemoveEnvironmentStrings 3300 WriteEnvironmentStrings 5200 InstallExecute 6500 \
    >>"$work/InstallExecuteSequence.idt"
printf '%s\r\n' $'Environment\tName\tValue\tComponent_' $'s72\tl255\tL255\ts72' \
    $'Environment\tEnvironment' $'Path\t=-*PATH\t[~];[INSTALLDIR]\tPrograms' >"$work/Environment.idt"
# wixl leaves the version of a versioned file empty, and hashes it as if
# it had none; Windows Installer replaces such a file by its version, and
# hashes only files without one. The version and language are the
# program's own resource's.
versions=$work/versions
: >"$versions"
for file in "$dir"/*.exe; do
    resource=$(x86_64-w64-mingw32-windres -i "$file" -O rc)
    file_version=$(sed -nE 's/^ *FILEVERSION ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\r?$/\1.\2.\3.\4/p' <<<"$resource")
    language=$(sed -nE 's/^ *VALUE "Translation", 0x([0-9a-fA-F]+), .*/\1/p' <<<"$resource")
    [[ -n $file_version && -n $language ]] || {
        echo "msi: $file has no version resource" >&2
        exit 1
    }
    printf '%s\t%s\t%d\n' "$(basename "$file")" "$file_version" "0x$language" >>"$versions"
done
msiinfo export "$work/tally-tools.msi" File |
    awk -F'\t' -v OFS='\t' 'NR == FNR { version[$1] = $2; language[$1] = $3; next }
        FNR > 3 && ($1 in version) { $5 = version[$1]; $6 = language[$1] } { print }' \
        "$versions" - >"$work/File.idt"
msiinfo export "$work/tally-tools.msi" MsiFileHash |
    awk -F'\t' 'NR == FNR { versioned[$1] = 1; next } !(FNR > 3 && ($1 in versioned))' \
        "$versions" - >"$work/MsiFileHash.idt"
# msibuild gives the package a new code when it saves; it gets its own back.
(cd "$work" && faketime -f "$at" msibuild tally-tools.msi -i InstallExecuteSequence.idt Environment.idt \
    File.idt MsiFileHash.idt \
    -s "tally-tools $version" 'tally tools developers' 'x64;1033' "{$package}")
mv "$work/tally-tools.msi" "$out"
