#!/bin/sh
# Installs on Debian 12 what eglprobe needs, from Debian's archive.
#   install-deps.sh probe   to build the probe and run it on Mesa's software renderer
#   install-deps.sh linux   to build the native Linux build and run its tests
#   install-deps.sh [all]   to build and run every build's tests
#   install-deps.sh --list linux   prints that set's packages, installing nothing
#                           (the Debian 13 root takes the native Linux set)
# For every test it also adds the i386, arm64 and armhf architectures (multiarch), and
# source entries for the Debian archive the machine already uses, from which the
# Windows tests build Mesa.
set -eu

probe="cmake make g++ pkg-config libegl-dev libegl-mesa0 libgl1-mesa-dri"
tests="binutils xvfb weston valgrind clang-format clang-tidy cppcheck man-db dpkg-dev file lintian"
# The i686, aarch64 and armhf Linux builds, each against its own architecture's Mesa
# (whose EGL brings that architecture's Wayland client library).
# Never g++-multilib: it conflicts with the cross compilers.
cross="g++-i686-linux-gnu g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user"
for arch in i386 arm64 armhf; do
  cross="$cross libegl-dev:$arch libegl-mesa0:$arch libgl1-mesa-dri:$arch"
done
# Mesa's EGL for Windows, built from Debian's source package; ANGLE's, fetched
# with npm and checked with openssl.
windows="g++-mingw-w64-x86-64 wine64"
windows_egl="meson ninja-build python3-mako bison flex dpkg-dev patch openssl"
# npm comes with Node.js where it is installed from elsewhere; Debian's npm
# package would replace that.
command -v npm >/dev/null || windows_egl="$windows_egl npm"
# The Debian 13 build, in a root file system made from Debian's archive.
debian13="mmdebstrap debian-archive-keyring"
# The MSVC-dialect Windows build: clang-cl and LLVM's tools, against Wine's SDK.
msvc="clang lld llvm libwine-dev"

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

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive

# Source entries mirroring the machine's own entries for Debian's archive (same
# addresses, suites and keys), unless it already has some.
enable_debian_sources() {
  out=/etc/apt/sources.list.d/eglprobe-debian-sources
  $sudo rm -f "$out.sources" "$out.list"
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  if [ -n "$(apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb-src')" ]; then
    return
  fi
  # shellcheck disable=SC2016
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

if [ "$set" = all ]; then
  $sudo dpkg --add-architecture i386
  $sudo dpkg --add-architecture arm64
  $sudo dpkg --add-architecture armhf
  enable_debian_sources
fi
$sudo apt-get update
# shellcheck disable=SC2086 # one word a package
$sudo apt-get install -y --no-install-recommends $packages
