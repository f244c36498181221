#!/bin/sh
# Starts, stops, or runs a command in, the Wine session of WINEPREFIX: its
# server and desktop, under the current DISPLAY. A Wine program draws through
# the display its session was started with, so a test that must reach an X
# server runs in a session (and so a prefix) of its own, started under that
# server; the table shares one session with no display.
#   wine-session.sh start --wine WINE --wineserver WINESERVER
#   wine-session.sh stop  --wine WINE --wineserver WINESERVER
#   wine-session.sh run   --wine WINE --wineserver WINESERVER -- COMMAND [ARG...]
# start ends any server left on the prefix, makes the prefix where there is none
# and leaves a server running for the commands that follow, until stop (or two
# minutes after the last of them); run starts a session, runs the command in it
# and ends the session.
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

action=${1:-}
[ $# -gt 0 ] && shift
wine='' wineserver=''
take_options "wine wineserver" "$@"
shift "$taken"
: "${WINEPREFIX:?WINEPREFIX is not set}"
need "$wine" wine64
need "$wineserver" wine64

# Wine's services outlive the command that starts them and keep its output
# open, so that output goes to a file: a pipe would stay open as long as they do.
log="$WINEPREFIX/session.log"
start() {
  mkdir -p "$WINEPREFIX"
  # A server that an interrupted run left on this prefix would refuse a new one
  # (wineserver -p fails, saying nothing): it is ended first.
  stop
  "$wineserver" -p120 </dev/null >"$log" 2>&1 ||
    { echo "wineserver -p120 would not start for $WINEPREFIX:" >&2; cat "$log" >&2; exit 1; }
  # Makes the prefix the first time, and starts the session's desktop.
  "$wine" wineboot --init </dev/null >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  # A Wine that cannot start a Windows program fails here, once, and clearly.
  code=0
  "$wine" cmd /c exit 7 </dev/null >"$log" 2>&1 || code=$?
  [ $code -eq 7 ] || { echo "wine cmd /c exit 7 gave $code, not 7:" >&2; cat "$log" >&2; exit 1; }
}
stop() {
  "$wineserver" -k 2>/dev/null || :
  "$wineserver" -w 2>/dev/null || :
}

case $action in
start) start ;;
stop) stop ;;
run)
  [ $# -gt 0 ] || usage "wine-session.sh run ... -- COMMAND [ARG...]"
  trap stop EXIT
  start
  code=0
  "$@" || code=$?
  exit $code
  ;;
*) usage "wine-session.sh start|stop|run --wine WINE --wineserver WINESERVER [-- COMMAND...]" ;;
esac
