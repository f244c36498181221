#!/bin/sh
# Runs a command and exits with the status a user's shell gives it: its own,
# or 128+N where signal N ended it (139 for a crash, SIGSEGV), which the
# runner's execute_process would give only as the signal's name. The command
# writes to the caller's streams, and nothing else does: a shell that waits
# for a command says "Segmentation fault" on its standard error, so this one
# starts it in the background, with its standard input, and waits for it
# with that error going nowhere. A crash leaves no core file.
#   with-status.sh COMMAND [ARG...]
set -u
# shellcheck disable=SC3045 # dash's and bash's ulimit both take -c
ulimit -c 0 2>/dev/null || :
exec 3<&0
"$@" <&3 3<&- &
code=0
wait $! 2>/dev/null || code=$?
exit $code
