#!/usr/bin/env bash
# Puts the web page together in DIR: the page, the modules of build/wasm,
# and the browser WASI host from node_modules (npm ci) with its licences.
# Usage: web/page.sh DIR
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shim=node_modules/@bjorn3/browser_wasi_shim
mapfile -t tools <programs.txt
rm -rf "$dir" && mkdir -p "$dir/browser_wasi_shim"
cp web/index.html web/tally.css web/tally.js LICENSE "$dir/"
for tool in "${tools[@]}"; do
    cp "build/wasm/$tool.wasm" "$dir/"
done
cp "$shim"/dist/*.js "$shim/LICENSE-MIT" "$shim/LICENSE-APACHE" "$dir/browser_wasi_shim/"
