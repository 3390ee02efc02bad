#!/bin/sh
# Runs a command with its standard output in FILE, for a link whose trace
# stands in for a map: output-to.sh FILE COMMAND [ARG...]
out=$1
shift
exec "$@" >"$out"
