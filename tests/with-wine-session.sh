#!/bin/sh
# Runs a command in a Wine session of its own: WINEPREFIX's server and desktop
# started here, under the current DISPLAY, and ended before this returns. A Wine
# program draws through the display its session was started with, and the
# table's shared session has none, so a test that must reach an X server needs
# a session (and so a prefix) of its own. Wine's output goes to a file: its
# services outlive the command and would keep a pipe open.
#   with-wine-session.sh WINESERVER WINE COMMAND [ARG...]
set -eu
server=$1 wine=$2
shift 2
: "${WINEPREFIX:?WINEPREFIX is not set}"
for tool in "$server" "$wine"; do
  [ -x "$tool" ] || { echo "$tool not found: install Debian's wine64" >&2; exit 127; }
done

mkdir -p "$WINEPREFIX"
log="$WINEPREFIX/session.log"
"$server" -k 2>/dev/null || : # a session an earlier run left behind
trap '"$server" -k 2>/dev/null || :; "$server" -w 2>/dev/null || :' EXIT
"$server" -p </dev/null >/dev/null 2>&1
# Makes the prefix the first time, and starts the session's desktop.
"$wine" wineboot --init </dev/null >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

status=0
"$@" || status=$?
exit $status
