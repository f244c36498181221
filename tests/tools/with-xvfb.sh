#!/bin/sh
# Runs a command with DISPLAY set to a fresh Xvfb server of its own, started on a
# display number the server picks itself and used only once the server says it
# accepts connections. -noreset: EGL's start-up may connect more than once, and a
# server that resets when its last client leaves refuses the next connection
# while it does (xvfb-run fails that way under load).
#   with-xvfb.sh COMMAND [ARG...]
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

need Xvfb xvfb

server_folder
# The server writes its display number to fd 3 once it is ready.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 640x480x24 3>"$dir/ready" 2>"$dir/log" &
pid=$!
until_ready Xvfb

code=0
DISPLAY=":$line" "$@" || code=$?
exit $code
