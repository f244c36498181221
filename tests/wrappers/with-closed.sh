#!/bin/sh
# Runs a command with standard output, or standard output and standard error,
# closed, as a caller that closed them would start it; or with standard output
# a pipe whose reader has gone, as `eglprobe | head -c0` leaves it.
#   with-closed.sh stdout|stdout+stderr|stdout-pipe COMMAND [ARG...]
# Under Wine a descriptor left closed is taken by the first file that Wine
# opens, and the Windows program may get a handle to that: Wine 10 with the
# UCRT then wrote its report there, now and then. What a closed standard handle
# is to a Windows C runtime, a stream that takes no write, Wine gets as
# /dev/null opened for reading.
set -eu
streams=$1
shift
case $streams in
stdout-pipe)
  # A FIFO opened for reading and writing, so that the writer's open does not
  # wait, then for writing; once the first descriptor is closed, it has no
  # reader. The command gets SIGPIPE's default action, whatever this shell
  # inherited, as a shell's pipeline gives it.
  dir=$(mktemp -d)
  mkfifo "$dir/pipe"
  # shellcheck disable=SC2094 # the one FIFO, opened twice on purpose
  exec 3<>"$dir/pipe" 4>"$dir/pipe" 3<&-
  rm -rf "$dir"
  exec env --default-signal=PIPE "$@" >&4 4>&-
  ;;
esac
case "$streams ${1##*/}" in
"stdout wine" | "stdout wine64") exec "$@" 1</dev/null ;;
"stdout+stderr wine" | "stdout+stderr wine64") exec "$@" 1</dev/null 2</dev/null ;;
"stdout "*) exec "$@" >&- ;;
"stdout+stderr "*) exec "$@" >&- 2>&- ;;
*) echo "unknown streams '$streams'" >&2; exit 2 ;;
esac
