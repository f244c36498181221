#!/bin/sh
# Installs on Debian 12 or 13, from Debian's archive, what eglprobe's builds
# and their tests need, as debian/control lists it: apt-get build-dep with each
# set's build profiles, for this machine's own architecture alone.
set -eu
cd "$(dirname "$0")/.."
# need, missing and usage's status (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh
me=install-deps.sh

help() {
  cat <<EOF
usage: $me [SET...]        installs the sets (all, with none)
       $me --check SET...  installs nothing: one line a set,
                                       installed or not
       $me --help
SET is one of
  probe    to build the probe with CMake and run it on Mesa's software renderer
  linux    to build and test the native Linux build (the ci preset)
  windows  to build and test the Windows builds under Wine
  mesa     to build Mesa's own libEGL for Linux and test the probe against it
  roots    to make the root file systems of other Debian releases
  debian   to run Debian's jobs on the source package (sbuild, autopkgtest...)
  all      all of these, and source entries for Debian's archive (the Windows
           and mesa tests build Mesa from them)
It installs with apt-get update and apt-get build-dep, for this machine's own
architecture (dpkg-dev first where it is missing; sudo, and npm where Node.js
has none, by name); for all, where apt has no source entries for Debian's
archive, it adds them in /etc/apt/sources.list.d/eglprobe-debian-sources.*,
mirroring the machine's own. It adds no foreign architecture.
--check exits 0 when every set is installed, 1 otherwise. Needs root, or
sudo, only to install. One run at a time: another waits up to
INSTALL_DEPS_LOCK_TIMEOUT seconds (900) for it, and for apt and dpkg.
EOF
}
bad_usage() {
  help >&2
  exit 2
}

mode=install
case ${1:-} in
--help | -h) help; exit 0 ;;
--check) mode=check; shift ;;
--) shift ;;
esac
[ "${1:-}" != -- ] || shift
for set in "$@"; do
  case $set in
  probe | linux | windows | mesa | roots | debian | all) ;;
  *) echo "$me: no such set: '$set'" >&2; bad_usage ;;
  esac
done
[ $mode = install ] || [ $# -gt 0 ] || bad_usage
[ $# -gt 0 ] || set -- all
# all is the others together, the largest first.
sets=
for set in "$@"; do
  [ "$set" != all ] || set="windows mesa roots debian linux probe"
  for one in $set; do
    case " $sets " in *" $one "*) ;; *) sets="${sets:+$sets }$one" ;; esac
  done
done
sources_wanted=no
case " $* " in *" all "*) sources_wanted=yes ;; esac

timeout=${INSTALL_DEPS_LOCK_TIMEOUT:-900}
case $timeout in
'' | *[!0-9]*) echo "$me: INSTALL_DEPS_LOCK_TIMEOUT must be a number of seconds" >&2; exit 2 ;;
esac

# One run at a time, on this machine, whichever checkout it is of: the lock is
# held on dpkg's own folder, whose packages a run changes (dpkg and apt lock
# files in it, never the folder). --check shares it.
exec 9</var/lib/dpkg
shared=
[ $mode = install ] || shared=-s
if ! flock -n $shared 9; then
  echo "$me: waiting up to $timeout s for another $me to finish" >&2
  flock -w "$timeout" $shared 9 || { echo "$me: another $me still runs after $timeout s" >&2; exit 1; }
fi

# What a set is, to apt-get build-dep and dpkg-checkbuilddeps: its profiles
# (doc/packaging.md). Every build's tests need the suite's tools.
profiles() {
  case $1 in
  probe) echo "-P nocheck,pkg.eglprobe.probe" ;;
  linux) echo "-P pkg.eglprobe.suite" ;;
  windows) echo "-P pkg.eglprobe.windows,pkg.eglprobe.suite" ;;
  mesa) echo "-P pkg.eglprobe.mesa,pkg.eglprobe.suite" ;;
  roots) echo "-P nocheck,pkg.eglprobe.roots" ;;
  debian) echo "-P nocheck,pkg.eglprobe.debian" ;;
  esac
}
# Two packages that debian/control cannot name: sudo, which reprotest varies
# the build's user with (Debian 12's is no Multi-Arch: foreign package and 13's
# is; dpkg lets a :native qualifier match only the one, and apt takes
# sudo:native for sudo-ldap, which provides sudo); and npm for
# ANGLE's DLLs, unless Node.js from elsewhere brought its own, which Debian's
# would replace.
named_here() {
  case $1 in
  probe | mesa | roots | debian) ;;
  windows) echo sudo; command -v npm >/dev/null || echo npm ;;
  linux) echo sudo ;;
  esac
}

# missing SET: what of the set is not installed, as dpkg-checkbuilddeps says it
# (nothing when all is).
missing() {
  # shellcheck disable=SC2046 # the profile options, a word each
  out=$(LC_ALL=C dpkg-checkbuilddeps $(profiles "$1") debian/control 2>&1) ||
    printf '%s' "$out" | sed 's/^dpkg-checkbuilddeps: error: Unmet build dependencies: / /'
  for package in $(named_here "$1"); do
    dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || printf ' %s' "$package"
  done
}
# Debian source entries apt knows the archive of (their lists fetched).
debian_sources() {
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb-src'
}

if [ $mode = check ]; then
  need dpkg-checkbuilddeps dpkg-dev
  code=0
  for set in $sets; do
    what=$(missing "$set")
    if [ -z "$what" ]; then
      echo "$set: installed"
    else
      echo "$set: not installed:$what (scripts/install-deps.sh $set installs it)"
      code=1
    fi
  done
  exit $code
fi

sudo=
as_root() {
  [ -z "$sudo" ] || return 0
  [ "$(id -u)" -ne 0 ] || return 0
  command -v sudo >/dev/null || { echo "$me: needs root or sudo (not installed) to install: $1" >&2; exit 1; }
  # sudo asks for a password on the terminal; with none, it could only fail later.
  if ! sudo -n true 2>/dev/null && ! true 2>/dev/null </dev/tty; then
    echo "$me: needs root, or sudo without a password (there is no terminal to ask for one), to install: $1" >&2
    exit 1
  fi
  sudo=sudo
}
# sudo resets the environment, so the frontend goes on its command line; apt
# waits as long for dpkg's locks.
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$timeout" "$@"
}

# dpkg-checkbuilddeps, which reads debian/control, comes first.
if ! command -v dpkg-checkbuilddeps >/dev/null; then
  as_root dpkg-dev
  apt_get update
  apt_get install -y --no-install-recommends dpkg-dev
fi

# What is not there yet: the sets' packages, and for all the source entries.
todo=''
for set in $sets; do
  [ -z "$(missing "$set")" ] || todo="$todo $set"
done
sources_todo=no
if [ $sources_wanted = yes ] && [ -z "$(debian_sources)" ]; then
  sources_todo=yes
fi
# sbuild and autopkgtest enter a user namespace even as root, which maps the
# subordinate ids of the first line for root in /etc/subuid and /etc/subgid:
# for Debian's jobs, root gets one, first, where it has none, in a range no
# other line holds. A user has lines of its own (adduser gives them).
subids_todo=''
if [ "$(id -u)" -eq 0 ]; then
  case " $sets " in
  *" debian "*)
    for file in /etc/subuid /etc/subgid; do
      [ -f "$file" ] && case $(head -n 1 "$file") in root:* | 0:*) true ;; *) false ;; esac ||
        subids_todo="$subids_todo $file"
    done ;;
  esac
fi
give_root_subids() {
  for file in $subids_todo; do
    [ -f "$file" ] || : >"$file"
    start=$(awk -F: 'BEGIN { end = 100000 } $3 + 0 > 0 && $2 + $3 > end { end = $2 + $3 } END { print end }' "$file")
    { echo "root:$start:65536"; grep -v '^root:' "$file" || :; } >"$file.new"
    mv "$file.new" "$file"
    echo "$me: $file: root:$start:65536, first"
  done
}
if [ -z "$todo" ] && [ $sources_todo = no ] && [ -z "$subids_todo" ]; then
  echo "$me: everything for '$*' is installed already"
  exit 0
fi

install_set() {
  echo "$me: installing $1"
  # shellcheck disable=SC2046 # the profile options, a word each
  apt_get build-dep -y --no-install-recommends $(profiles "$1") ./
  # shellcheck disable=SC2046 # a word a package
  [ -z "$(missing "$1")" ] || apt_get install -y --no-install-recommends $(named_here "$1")
}

# Source entries mirroring the machine's own entries for Debian's archive (same
# addresses, suites and keys), unless it already has some.
enable_debian_sources() {
  out=/etc/apt/sources.list.d/eglprobe-debian-sources
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb' | LC_ALL=C sort -u |
    while IFS= read -r entry; do
      file=${entry%:*} n=${entry##*:}
      case $file in
      # deb822: entry n is the n-th stanza.
      *.sources)
        awk -v n="$n" 'BEGIN { RS = ""; ORS = "\n\n" }
          NR == n { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" |
          $sudo tee -a "$out.sources" >/dev/null ;;
      # One-line form: entry n is line n.
      *) sed -n "${n}s/^deb\([[:space:]]\)/deb-src\1/p" "$file" | $sudo tee -a "$out.list" >/dev/null ;;
      esac
    done
}

give_root_subids
[ -n "$todo" ] || [ $sources_todo = yes ] || exit 0
as_root "${todo:- source entries}"
[ $sources_todo = no ] || enable_debian_sources
apt_get update
# A set that an earlier one brought in whole is passed over.
for set in $todo; do
  [ -z "$(missing "$set")" ] || install_set "$set"
done
