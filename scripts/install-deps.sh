#!/bin/sh
# Installs on Debian 12 what eglprobe needs, from Debian's archive.
#   install-deps.sh probe   to build the probe and run it on Mesa's software renderer
#   install-deps.sh [all]   to build and run every test as well
set -eu

probe="cmake make g++ pkg-config libegl-dev libegl-mesa0 libgl1-mesa-dri"
tests="binutils xvfb g++-mingw-w64-x86-64 wine64
  clang-format clang-tidy cppcheck man-db dpkg-dev file"

case ${1:-all} in
probe) packages=$probe ;;
all) packages="$probe $tests" ;;
*) echo "usage: $0 [probe|all]" >&2; exit 2 ;;
esac

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086 # one word a package
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends $packages
