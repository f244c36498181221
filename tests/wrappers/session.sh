#!/bin/sh
# Runs a command in a session of its own, started for it and ended after it:
# an X server, a Wayland compositor, or a Wine session.
#   session.sh xvfb COMMAND [ARG...]
#   session.sh weston [--no-compositor] COMMAND [ARG...]
#   session.sh wine run   --wine WINE --wineserver WINESERVER -- COMMAND [ARG...]
#   session.sh wine start|stop --wine WINE --wineserver WINESERVER
#   session.sh wine-account FOLDER COMMAND [ARG...]
# xvfb: DISPLAY names a fresh Xvfb, on a display number the server picks itself,
#   used only once the server says it accepts connections. -noreset: EGL's
#   start-up may connect more than once, and a server that resets when its last
#   client leaves refuses the next connection while it does (xvfb-run fails that
#   way under load).
# weston: the command is a client of a fresh headless weston, in a private
#   runtime folder (XDG_RUNTIME_DIR), with WAYLAND_DISPLAY naming its socket;
#   with --no-compositor, the same folder and name but no compositor behind
#   them.
# wine: the session of WINEPREFIX, its server and desktop, under the current
#   DISPLAY. A Wine program draws through the display its session was started
#   with, so a test that must reach an X server runs in a session (and so a
#   prefix) of its own, started under that server; the stand-in table shares
#   one with no display (wine.start and wine.stop), which start leaves running
#   until stop, or two minutes after its last command. Start is done once Wine
#   has booted the session; a prefix it made goes with the session's end.
# wine-account: after a run under Wine failed, what Wine says of it, kept in
#   FOLDER (made afresh) and summed up on standard output: the processes of
#   WINEPREFIX's session as they are now (session), and COMMAND, the run's
#   command, once more with Wine's messages on (wine.log, its own stdout and
#   record beside it), only to record them: it changes no verdict. The failed
#   run itself had them off, since they go to the probe's standard error.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

# Xvfb and weston: $dir is a private scratch folder holding the pipe "ready",
# where the server writes a line once it accepts clients (read into $line); the
# pipe closing with nothing written means it failed to start, and $dir/log says
# why. At exit the server ($pid) is stopped and the folder removed. It is in
# /tmp, whatever TMPDIR is: weston makes its socket there, and a Unix socket's
# path holds at most 107 bytes.
server_folder() {
  dir=$(mktemp -d /tmp/eglprobe-session.XXXXXX)
  chmod 700 "$dir"
  mkfifo "$dir/ready"
  pid=
  trap stop_server EXIT
  trap 'exit 129' HUP INT TERM
}
stop_server() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || :
    # Debian 13's Xvfb has been seen to hang, once, in its shutdown after TERM:
    # five seconds, then KILL.
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -KILL "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
  fi
  rm -rf "$dir"
}
until_ready() {
  line=
  read -r line <"$dir/ready" || :
  [ -n "$line" ] || { echo "$1 did not start:" >&2; cat "$dir/log" >&2; exit 1; }
}

in_xvfb() {
  need Xvfb xvfb
  server_folder
  # The server writes its display number to fd 3 once it is ready.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 640x480x24 3>"$dir/ready" 2>"$dir/log" &
  pid=$!
  until_ready Xvfb
  code=0
  DISPLAY=":$line" "$@" || code=$?
  exit $code
}

# weston itself says when it is ready: the program its [autolaunch] section
# names runs once startup is done, and writes to the pipe; the pipe closes with
# nothing written when weston fails to start (it holds the pipe open as fd 3).
in_weston() {
  compositor=yes
  if [ "${1:-}" = --no-compositor ]; then
    compositor=no
    shift
  fi
  [ $# -gt 0 ] || usage "session.sh weston [--no-compositor] COMMAND [ARG...]"
  server_folder
  socket=eglprobe-test
  if [ $compositor = yes ]; then
    need weston weston
    cat >"$dir/ready.sh" <<EOS
#!/bin/sh
echo "\$WAYLAND_DISPLAY" >"$dir/ready"
EOS
    chmod 755 "$dir/ready.sh"
    printf '[autolaunch]\npath=%s\n' "$dir/ready.sh" >"$dir/weston.ini"
    # The kiosk shell starts no helper clients of its own, so that nothing
    # outlives the compositor.
    # Weston 9 (Debian 11) has no [autolaunch]: there its socket, once made,
    # says that it accepts clients.
    case $(weston --version 2>/dev/null) in
    "weston "[0-9].*)
      XDG_RUNTIME_DIR=$dir weston --backend=headless-backend.so --shell=kiosk-shell.so \
        --socket=$socket --idle-time=0 </dev/null >"$dir/log" 2>&1 &
      pid=$!
      tries=0
      while [ ! -S "$dir/$socket" ] && kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
      done
      [ -S "$dir/$socket" ] || { echo "weston did not start:" >&2; cat "$dir/log" >&2; exit 1; }
      ;;
    *)
      XDG_RUNTIME_DIR=$dir weston --config="$dir/weston.ini" --backend=headless-backend.so \
        --shell=kiosk-shell.so --socket=$socket --idle-time=0 \
        3>"$dir/ready" </dev/null >"$dir/log" 2>&1 &
      pid=$!
      until_ready weston
      ;;
    esac
  fi
  code=0
  XDG_RUNTIME_DIR=$dir WAYLAND_DISPLAY=$socket "$@" || code=$?
  exit $code
}

in_wine() {
  action=${1:-}
  [ $# -gt 0 ] && shift
  wine='' wineserver=''
  take_options "wine wineserver" "$@"
  shift "$taken"
  : "${WINEPREFIX:?WINEPREFIX is not set}"
  need "$wine" wine64
  need "$wineserver" wine64
  need setarch util-linux
  case $action in
  start) wine_start ;;
  stop) wine_end ;;
  run)
    [ $# -gt 0 ] || usage "session.sh wine run ... -- COMMAND [ARG...]"
    trap wine_end EXIT
    wine_start
    code=0
    "$@" || code=$?
    exit $code
    ;;
  *) usage "session.sh wine start|stop|run --wine WINE --wineserver WINESERVER [-- COMMAND...]" ;;
  esac
}
# Wine runs with the host's address-space randomization off (setarch -R), in
# the session's first program and so in the processes it starts, which inherit
# it, as the rows' runner does for theirs. Debian's wine64 loader is not
# position-independent and has no preloader: the kernel puts its heap anywhere
# in up to a gigabyte above it (Debian 12's and later kernels), now and then
# over the address where Wine must map Windows' shared user data, 0x7ffe0000. Wine then exits with status 1 before the program runs,
# saying so only in an err: line ("failed to map the shared user data:
# c0000018"), which WINEDEBUG=-all silences. Unrandomized, the heap starts
# right after the loader.
# Wine's services outlive the command that starts them and keep its output
# open, so that output goes to a file: a pipe would stay open as long as they do.
# A prefix that start makes (the mark in it says so) is removed by stop, and by
# run once its command is done: each is some 700 MB, and the next start makes
# it afresh. One that was there before stays.
wine_start() {
  mkdir -p "$WINEPREFIX"
  [ -n "$(ls -A "$WINEPREFIX")" ] || : >"$WINEPREFIX/.made-by-session"
  log="$WINEPREFIX/session.log"
  # A server that an interrupted run left on this prefix would refuse a new one
  # (wineserver -p fails, saying nothing): it is ended first.
  wine_stop
  "$wineserver" -p120 </dev/null >"$log" 2>&1 ||
    { echo "wineserver -p120 would not start for $WINEPREFIX:" >&2; cat "$log" >&2; exit 1; }
  # The session's first program boots it: Wine runs wineboot --init for it
  # (making or updating the prefix, starting services.exe and its drivers) and
  # waits for that to end before the program runs. A wineboot --init of our
  # own would be a second boot beside it: it resets the boot's event and starts
  # a second services.exe, whose drivers come up while the first rows run.
  # A Wine that cannot start a Windows program fails here, once, and clearly.
  code=0
  setarch -R "$wine" cmd /c exit 7 </dev/null >"$log" 2>&1 || code=$?
  [ $code -eq 7 ] || { echo "wine cmd /c exit 7 gave $code, not 7:" >&2; cat "$log" >&2; exit 1; }
  # Wine waits for the boot five minutes at most, which a fresh prefix on a
  # busy machine can take: the boot is done once no wineboot of the session's
  # is left, nor the setup it runs.
  tries=0
  while session_processes | grep -qE '[\\ ](wineboot|rundll32)\.exe( |$)'; do
    [ $tries -lt 6000 ] || { echo "Wine's boot of $WINEPREFIX is still running after ten minutes:" >&2; session_processes >&2; exit 1; }
    sleep 0.1
    tries=$((tries + 1))
  done
}
wine_stop() {
  "$wineserver" -k 2>/dev/null || :
  "$wineserver" -w 2>/dev/null || :
}
wine_end() {
  wine_stop
  # Debian's Wine 8 keeps its server's socket folder in TMPDIR, in a
  # wine-XXXXXX of its own, named by the prefix's device and inode, and leaves
  # it when the server ends: it goes with the session.
  server=$(stat -c '%d %i' "$WINEPREFIX" 2>/dev/null | awk '{ printf "server-%x-%x", $1, $2 }')
  for folder in "${TMPDIR:-/tmp}"/wine-*/"$server"; do
    if [ -n "$server" ] && [ -d "$folder" ] && [ -O "$folder" ]; then
      rm -rf "$folder"
      rmdir "${folder%/*}" 2>/dev/null || :
    fi
  done
  [ ! -f "$WINEPREFIX/.made-by-session" ] || rm -rf --one-file-system "$WINEPREFIX"
}
# The processes of WINEPREFIX's session, one a line (pid, seconds, state,
# command): Wine's (its loader's, its server's) carry the prefix in their
# environment; the tests' own, which do too, are not Wine's.
session_processes() {
  find /proc -mindepth 2 -maxdepth 2 -name exe -lname '*/wine*' 2>/dev/null | while read -r exe; do
    proc=${exe%/exe}
    if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      ps -o pid=,etimes=,stat=,args= -p "${proc#/proc/}" 2>/dev/null || :
    fi
  done
}

# What a message of Wine's names first: the Windows process (its pid, in hex)
# and thread. The programs that ran are in the loader's lines, the exe first.
wine_debug=+pid,+process,+loaddll,+seh,err+all,warn+all
wine_account() {
  folder=$1
  shift
  : "${WINEPREFIX:?WINEPREFIX is not set}"
  rm -rf "$folder"
  mkdir -p "$folder"
  session_processes >"$folder/session"
  code=0
  (cd "$folder" && WINEDEBUG=$wine_debug "$@" </dev/null >stdout 2>wine.log) || code=$?
  echo "Wine's account: $folder/wine.log, the same command once more with WINEDEBUG=$wine_debug: status $code"
  if [ -s "$folder/session" ]; then
    echo "the session's processes when the run had failed ($folder/session):"
    awk '{ $1 = $1; print "  " $0 }' "$folder/session"
  else
    echo "no process of this prefix's session was running when the run had failed: no server, no services"
  fi
  said=$(grep -E '^[0-9a-f]{4}:[0-9a-f]{4}:trace:loaddll:[^ ]* Loaded L"[^"]*\.exe"|:err:|^wine: |^wineserver: ' \
    "$folder/wine.log" | head -n 20) || :
  echo "the programs Wine started, and its errors (the first 20):"
  echo "${said:-none}" | sed 's/^/  /'
}

kind=${1:-}
[ $# -gt 0 ] && shift
case $kind in
wine-account) [ $# -gt 1 ] || usage "session.sh wine-account FOLDER COMMAND [ARG...]"; wine_account "$@" ;;
xvfb) [ $# -gt 0 ] || usage "session.sh xvfb COMMAND [ARG...]"; in_xvfb "$@" ;;
weston) in_weston "$@" ;;
wine) in_wine "$@" ;;
*) usage "session.sh xvfb|weston|wine|wine-account ..." ;;
esac
