#!/bin/sh
# Installs on Debian 12 or 13 what eglprobe needs, from Debian's archive.
#   install-deps.sh probe   to build the probe and run it on Mesa's software renderer
#   install-deps.sh linux   to build the native Linux build and run its tests
#   install-deps.sh [all]   to build and run every build's tests
#   install-deps.sh --list linux   prints that set's packages, installing nothing
# For every test it also adds the cross-built architectures (multiarch), and
# source entries for the Debian archive the machine already uses, from which the
# Windows tests build Mesa.
# Runs as root, or through sudo; when everything is there already it needs
# neither and changes nothing. It waits up to INSTALL_DEPS_LOCK_TIMEOUT seconds
# (300) for another apt or dpkg to finish.
set -eu

probe="cmake make g++ pkg-config libegl-dev libegl-mesa0 libgl1-mesa-dri"
# xvfb-run needs xauth, which xvfb only recommends.
tests="binutils xvfb xauth weston valgrind clang-format clang-tidy cppcheck shellcheck man-db dpkg-dev build-essential file lintian debhelper reprotest diffoscope-minimal faketime disorderfs sudo locales"
# The cross-built Linux architectures, one line each: Debian's name and the
# cross compiler's package. Each build runs against its own architecture's
# Mesa (whose EGL brings that architecture's Wayland client library).
# Never g++-multilib: it conflicts with the cross compilers.
linux_archs="
i386 g++-i686-linux-gnu
arm64 g++-aarch64-linux-gnu
armhf g++-arm-linux-gnueabihf
ppc64el g++-powerpc64le-linux-gnu
riscv64 g++-riscv64-linux-gnu
s390x g++-s390x-linux-gnu
"
archs=$(echo "$linux_archs" | awk 'NF { print $1 }')
cross="qemu-user"
for arch in $archs; do
  compiler=$(echo "$linux_archs" | awk -v arch="$arch" '$1 == arch { print $2 }')
  cross="$cross $compiler crossbuild-essential-$arch libegl-dev:$arch libegl-mesa0:$arch libgl1-mesa-dri:$arch"
done
# Mesa's EGL for Windows, built from Debian's source package (Mesa 25's build
# needs python3-yaml too); ANGLE's, fetched with npm over TLS and checked with
# openssl.
windows="g++-mingw-w64-x86-64 wine64"
windows_egl="meson ninja-build python3-mako python3-yaml bison flex dpkg-dev patch openssl ca-certificates"
# npm comes with Node.js where it is installed from elsewhere; Debian's npm
# package would replace that.
command -v npm >/dev/null || windows_egl="$windows_egl npm"
# The Debian 13 build, in a root file system made from Debian's archive; an
# ordinary user makes it in a user namespace, mapped with newuidmap/newgidmap.
debian13="mmdebstrap debian-archive-keyring uidmap"
# The MSVC-dialect Windows build: clang-cl (which only clang-tools brings) and
# LLVM's tools, against Wine's SDK.
msvc="clang clang-tools lld llvm libwine-dev"

list=no
if [ "${1:-}" = --list ]; then
  list=yes
  shift
fi
set=${1:-all}
case $set in
probe) packages=$probe ;;
linux) packages="$probe $tests" ;;
all) packages="$probe $tests $cross $windows $windows_egl $debian13 $msvc" ;;
*) echo "usage: $0 [--list] [probe|linux|all]" >&2; exit 2 ;;
esac
if [ $list = yes ]; then
  # shellcheck disable=SC2086 # one word a package
  echo $packages
  exit 0
fi

me=${0##*/}
lock_timeout=${INSTALL_DEPS_LOCK_TIMEOUT:-300}
case $lock_timeout in
'' | *[!0-9]*) echo "$me: INSTALL_DEPS_LOCK_TIMEOUT must be a number of seconds" >&2; exit 2 ;;
esac

# Debian source entries apt knows the archive of (their lists fetched).
debian_sources() {
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb-src'
}

# What is not there yet: the set's packages that dpkg does not have installed
# (a bare name for this machine's architecture or "all", a name:arch for that
# one), then for every test the architectures and source entries.
native=$(dpkg --print-architecture)
# shellcheck disable=SC2086 # one word a package
missing=$(dpkg-query -W -f '${Package} ${Architecture} ${db:Status-Status}\n' $packages 2>/dev/null |
  awk -v native="$native" -v want="$packages" '
    $3 == "installed" { have[$1 ":" $2] = 1; if ($2 == native || $2 == "all") have[$1] = 1 }
    END {
      n = split(want, w, " ")
      for (i = 1; i <= n; i++) if (!(w[i] in have)) { printf "%s%s", sep, w[i]; sep = " " }
    }')
add_archs=
if [ "$set" = all ]; then
  for arch in $archs; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || add_archs="$add_archs $arch"
  done
  [ -z "$add_archs" ] || missing="${missing:+$missing, }the architectures$add_archs"
  [ -n "$(debian_sources)" ] || missing="${missing:+$missing, }Debian source entries"
fi
if [ -z "$missing" ]; then
  echo "$me: everything for '$set' is installed already"
  exit 0
fi

sudo=
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$me: needs root or sudo (not installed) to install: $missing" >&2
    exit 1
  fi
  # sudo asks for a password on the terminal; with none, it could only fail later.
  if ! sudo -n true 2>/dev/null && ! true 2>/dev/null </dev/tty; then
    echo "$me: needs root, or sudo without a password (there is no terminal to ask for one), to install: $missing" >&2
    exit 1
  fi
  sudo=sudo
fi

# sudo resets the environment, so the frontend goes on its command line; apt
# waits that long for dpkg's locks.
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@"
}

# apt-get update does not wait for its lists lock (apt 2.6 applies the timeout
# to dpkg's locks only): wait here while some process holds it, then let apt
# say why if it still cannot take it.
wait_for_lock() {
  key=$(stat -c '%Hd %Ld %i' "$1" 2>/dev/null) || return 0
  # shellcheck disable=SC2086 # major, minor and inode
  key=$(printf '%02x:%02x:%s' $key)
  waited=0
  while [ "$waited" -lt "$lock_timeout" ]; do
    holder=$(awk -v key="$key" '{ for (i = 2; i <= NF; i++) if ($i == key) { print $(i - 1); exit } }' /proc/locks 2>/dev/null) || return 0
    [ -n "$holder" ] || return 0
    if [ "$waited" -eq 0 ]; then
      echo "$me: waiting up to $lock_timeout s for $1, held by process $holder ($(cat "/proc/$holder/comm" 2>/dev/null))" >&2
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

# Source entries mirroring the machine's own entries for Debian's archive (same
# addresses, suites and keys), unless it already has some.
enable_debian_sources() {
  out=/etc/apt/sources.list.d/eglprobe-debian-sources
  $sudo rm -f "$out.sources" "$out.list"
  if [ -n "$(debian_sources)" ]; then
    return
  fi
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb' | sort -u |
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

echo "$me: installing $missing"
if [ "$set" = all ]; then
  for arch in $add_archs; do
    $sudo dpkg --add-architecture "$arch"
  done
  enable_debian_sources
fi
wait_for_lock /var/lib/apt/lists/lock
apt_get update
# shellcheck disable=SC2086 # one word a package
apt_get install -y --no-install-recommends $packages
