#!/bin/sh
# Builds and tests eglprobe on Debian 13 (trixie) with Debian 13's own compiler,
# CMake, linters, Mesa, Xvfb and weston: the native Linux suite (preset
# ci-debian13, in build/ci-debian13), and the .deb that the ci build made here
# (build/ci first), installed there with apt-get and run as a user would.
#   test-debian13.sh [COMMAND...]   (default: the ci-debian13 workflow)
# The Debian 13 root file system is made once from the Debian archive this
# machine's apt uses (its signatures checked with debian-archive-keyring), into
# build/debian13-root, and kept: a later run reuses it. Everything that mounts
# runs in a private mount and PID namespace of its own, so no mount outlives
# the run, even when it fails or is killed. Needs root (CI runs as root).
set -eu
cd "$(dirname "$0")/.."
source=$(pwd)
root=$source/build/debian13-root
suite=trixie
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# What the root holds besides minbase: the native Linux build's packages.
packages=$(scripts/install-deps.sh --list linux)
# Written last, once the root is complete: what it was made with.
made="$root/etc/eglprobe-root"
want="Debian $suite: $packages"

die() {
  echo "test-debian13.sh: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || die "needs root: it makes a Debian 13 root file system and mounts inside it"
for tool in mmdebstrap unshare chroot; do
  command -v $tool >/dev/null || die "$tool not found: run scripts/install-deps.sh"
done
[ -f $keyring ] || die "no $keyring: run scripts/install-deps.sh"

# Nothing is mounted in this namespace, and a deletion must not leave the root's
# file system whatever happens.
remove() {
  rm -rf --one-file-system "$1"
}

if [ ! -f "$made" ] || [ "$(cat "$made")" != "$want" ]; then
  # The mirror that this machine's apt takes Debian's own packages from.
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Target-Of: deb' | head -n 1)
  [ -n "$mirror" ] || die "apt names no Debian archive to make the root from"
  echo "Making a Debian 13 root file system in $root from $mirror (once)"
  remove "$root.new"
  remove "$root"
  mkdir -p "$(dirname "$root")"
  # mmdebstrap mounts inside the new root while it installs; the namespace takes
  # those mounts with it.
  # shellcheck disable=SC2086 # one word a package
  unshare --mount --propagation private --pid --fork --kill-child \
    mmdebstrap --quiet --mode=root --variant=minbase --keyring=$keyring \
    --skip=cleanup/apt/lists --include="$(echo $packages | tr ' ' ,)" \
    $suite "$root.new" "$mirror" ||
    die "could not make the Debian 13 root file system"
  echo "$want" >"$root.new/etc/eglprobe-root"
  mv "$root.new" "$root"
fi

[ $# -gt 0 ] || set -- cmake --workflow --preset ci-debian13

# Inside: /dev and /proc of the namespace's own, the source tree at /eglprobe
# (and with it build/), and a /tmp of the run's own. The environment is a plain
# one, as a new login's, plus the build's parallelism.
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck disable=SC2016 # expanded by the inner shell
unshare --mount --propagation private --pid --fork --kill-child sh -euc '
  root=$1 source=$2 jobs=$3
  shift 3
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  mkdir -p "$root/eglprobe"
  mount --bind "$source" "$root/eglprobe"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CI="${CI:-}" \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}" \
    sh -c "cd /eglprobe && exec \"\$@\"" sh "$@"
' sh "$root" "$source" "$jobs" "$@"
