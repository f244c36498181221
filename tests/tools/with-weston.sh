#!/bin/sh
# Runs a command as a client of a fresh headless weston of its own: in a private
# runtime folder (XDG_RUNTIME_DIR), with WAYLAND_DISPLAY naming the compositor's
# socket, once the compositor has started. With --no-compositor, the same
# private folder and name but no compositor behind them. Afterwards the
# compositor is stopped and the folder removed.
#   with-weston.sh [--no-compositor] COMMAND [ARG...]
# weston itself says when it is ready: the program its [autolaunch] section
# names runs once startup is done, and writes to a pipe this script reads; the
# pipe closes with nothing written when weston fails to start (it holds the
# pipe open as fd 3).
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

compositor=yes
if [ "${1:-}" = --no-compositor ]; then
  compositor=no
  shift
fi
[ $# -gt 0 ] || usage "with-weston.sh [--no-compositor] COMMAND [ARG...]"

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
  # The kiosk shell starts no helper clients of its own, so that nothing outlives
  # the compositor.
  XDG_RUNTIME_DIR=$dir weston --config="$dir/weston.ini" --backend=headless-backend.so \
    --shell=kiosk-shell.so --socket=$socket --idle-time=0 \
    3>"$dir/ready" </dev/null >"$dir/log" 2>&1 &
  pid=$!
  until_ready weston
fi

code=0
XDG_RUNTIME_DIR=$dir WAYLAND_DISPLAY=$socket "$@" || code=$?
exit $code
