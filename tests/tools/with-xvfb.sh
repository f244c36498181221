#!/bin/sh
# Runs a command with DISPLAY set to a fresh Xvfb server of its own, started on a
# display number the server picks itself and used only once the server says it
# accepts connections. -noreset: EGL's start-up may connect more than once, and a
# server that resets when its last client leaves refuses the next connection
# while it does (xvfb-run fails that way under load).
#   with-xvfb.sh COMMAND [ARG...]
set -eu

command -v Xvfb >/dev/null || { echo "Xvfb not found: install Debian's xvfb" >&2; exit 127; }

dir=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null || :; wait "$pid" 2>/dev/null || :; }
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP INT TERM

mkfifo "$dir/ready"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 640x480x24 3>"$dir/ready" 2>"$dir/log" &
pid=$!
# The server writes its display number here once it is ready, or closes the
# pipe with nothing written when it fails to start.
number=
read -r number <"$dir/ready" || :
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 127
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit $status
