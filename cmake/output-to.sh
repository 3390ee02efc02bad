#!/bin/sh
# Runs a command with its standard output in FILE, for a link whose trace
# stands in for a map: output-to.sh FILE COMMAND [ARG...]
[ $# -ge 2 ] || { echo 'usage: output-to.sh FILE COMMAND [ARG...]' >&2 && exit 2; }
out=$1
shift
exec "$@" >"$out"
