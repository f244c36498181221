#!/bin/sh
# Runs a command with standard output, or standard output and standard error,
# closed, as a caller that closed them would start it.
#   with-closed.sh stdout|stdout+stderr COMMAND [ARG...]
set -eu
streams=$1
shift
case $streams in
stdout) exec "$@" >&- ;;
stdout+stderr) exec "$@" >&- 2>&- ;;
*) echo "unknown streams '$streams'" >&2; exit 2 ;;
esac
