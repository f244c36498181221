#!/bin/sh
# A .deb made elsewhere, installed on this machine with apt-get (so that this
# machine's archive resolves its dependencies) and removed again.
#   check-installed.sh install --deb DEB   installed, with its manual page found by man
#   check-installed.sh remove --deb DEB    removed, with none of its files left
# It changes the system, so it runs only in a root file system made for the
# tests, which /etc/eglprobe-root marks.
set -eu
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
deb=''
take_options deb "$@"
shift "$taken"
case "$# $mode" in "0 install" | "0 remove") ;; *) usage "check-installed.sh install|remove --deb DEB" ;; esac

[ -f /etc/eglprobe-root ] || {
  echo "refusing to change this system: it is not a root file system made for the tests (no /etc/eglprobe-root)"
  exit 1
}
need apt-get apt
need dpkg-deb dpkg
need man man-db
[ -f "$deb" ] || { echo "no $deb: hand in a .deb with scripts/test-debian13.sh --deb"; exit 1; }
package=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends "$@" >"$log" 2>&1 ||
    { cat "$log"; echo "apt-get $* failed"; exit 1; }
}
state() { dpkg-query -W -f '${db:Status-Status} ${Version}' "$package" 2>/dev/null || :; }

case $mode in
install)
  apt install "$deb"
  [ "$(state)" = "installed $version" ] || fail "after apt-get install, $package is '$(state)'"
  page=$(man -w eglprobe 2>&1) || :
  [ "$page" = /usr/share/man/man1/eglprobe.1.gz ] || fail "man -w eglprobe: '$page'"
  ;;
remove)
  apt remove "$package"
  case $(state) in '' | not-installed*) ;; *) fail "after apt-get remove, $package is '$(state)'" ;; esac
  # Every file it held is gone, and every folder that no other package owns.
  for path in $(dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||'); do
    { [ -n "$path" ] && [ -e "$path" ]; } || continue
    if [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
      continue
    fi
    fail "apt-get remove left $path"
  done
  ;;
esac
exit $status
