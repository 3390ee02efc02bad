#!/usr/bin/env bash
# Puts the web page together in DIR: the page, the modules of BUILD
# (build/wasm by default), or of PREFIX where BUILD is installed, with the
# licence and the notices there, the manual pages of BUILD as HTML, and the
# browser WASI host of SHIM (node_modules/@bjorn3/browser_wasi_shim, as
# npm ci installs it) with its licences. The service worker is given the
# list of files to keep offline, and a cache name made of their contents.
# Usage: [SHIM=DIR] web/page.sh DIR [BUILD [PREFIX]]
set -euo pipefail
(($# >= 1 && $# <= 3)) || { echo 'usage: [SHIM=DIR] web/page.sh DIR [BUILD [PREFIX]]' >&2 && exit 2; }
cd "$(dirname "$0")/.."
dir=$1
build=${2:-build/wasm}
prefix=${3-}
shim=${SHIM:-node_modules/@bjorn3/browser_wasi_shim}
mapfile -t tools <programs.txt
rm -rf "$dir" && mkdir -p "$dir/browser_wasi_shim"
cp web/index.html web/tally.css web/tally.js web/run.js web/manual.css web/README.txt "$dir/"
if [[ -n $prefix ]]; then
    modules=$prefix/bin
    cp "$prefix/share/doc/tally-tools/LICENSE" "$prefix/share/doc/tally-tools/THIRD-PARTY-NOTICES" "$dir/"
else
    modules=$build
    cp LICENSE "$dir/"
    [[ ! -f $build/notices/THIRD-PARTY-NOTICES ]] || cp "$build/notices/THIRD-PARTY-NOTICES" "$dir/"
fi
for tool in "${tools[@]}"; do
    cp "$modules/$tool.wasm" "$dir/"
    # mandoc's page, in English, with no icon to ask for, its text the main
    # landmark, and a way back to the calculator.
    mandoc -T html -O style=manual.css "$build/doc/$tool.1" | sed \
        -e 's|^<html>$|<html lang="en">|' \
        -e 's|^  <title>|  <link rel="icon" href="data:,"/>\n&|' \
        -e 's|^<body>$|&\n<nav><a href="./">Back to the tally tools calculator</a></nav>\n<main>|' \
        -e 's|^</body>$|</main>\n&|' >"$dir/$tool.html"
    grep -q '^<main>$' "$dir/$tool.html" || { echo "web/page.sh: mandoc's page of $tool has changed" >&2 && exit 1; }
done
cp "$shim"/dist/*.js "$shim/LICENSE-MIT" "$shim/LICENSE-APACHE" "$dir/browser_wasi_shim/"
mapfile -t files < <(cd "$dir" && find . -type f -printf '%P\n' | LC_ALL=C sort)
hash=$(cd "$dir" && sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
sed -e "s/@CACHE@/tally-tools-$hash/" -e "s|@FILES@|${list%, }|" web/sw.js >"$dir/sw.js"
