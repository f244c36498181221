#!/bin/sh
# Runs a command with standard output, or standard output and standard error,
# closed, as a caller that closed them would start it.
#   with-closed.sh stdout|stdout+stderr COMMAND [ARG...]
# Under Wine a descriptor left closed is taken by the first file that Wine
# opens, and the Windows program may get a handle to that: Wine 10 with the
# UCRT then wrote its report there, now and then. What a closed standard handle
# is to a Windows C runtime, a stream that takes no write, Wine gets as
# /dev/null opened for reading.
set -eu
streams=$1
shift
case "$streams ${1##*/}" in
"stdout wine" | "stdout wine64") exec "$@" 1</dev/null ;;
"stdout+stderr wine" | "stdout+stderr wine64") exec "$@" 1</dev/null 2</dev/null ;;
"stdout "*) exec "$@" >&- ;;
"stdout+stderr "*) exec "$@" >&- 2>&- ;;
*) echo "unknown streams '$streams'" >&2; exit 2 ;;
esac
