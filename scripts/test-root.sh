#!/bin/sh
# Runs the suite on another Debian machine, as a contributor's machine of that
# kind runs it: a root file system made once (minbase, then this project's
# scripts/install-deps.sh run inside it), holding a copy of this source tree of
# its own, where the root's command runs.
#   test-root.sh NAME [--deb DEB] [COMMAND...]
#   test-root.sh NAME --remove      removes the root, whatever its state
# NAME is one of the roots below. DEB is a .deb made on this machine, handed in
# for the tests that install it there (EGLPROBE_INSTALL_DEB); COMMAND runs
# inside the root, from the copy, instead of the root's own.
#
# Everything lives in build/NAME: the root, and in it the copy (/eglprobe),
# whose build/ holds the root's own build trees. A later run reuses the root
# and refreshes the copy from the working tree, uncommitted changes included.
# Run as root or as an ordinary user alike: for a user, the root is made and
# entered in a user namespace whose root is that user (through newuidmap), and
# always in private mount and PID namespaces, so that no mount outlives the
# run, even a killed one, and a run stopped with INT or TERM ends every process
# it started. After each step every file in it is given back to the
# namespace's root, so that `rm -rf build` as the user who ran it works.
# Exit status: 0 passed, 1 failed, 2 usage, 127 a tool missing, 10 not needed
# (this machine is such a machine already, or a root made by this script), 11
# not run (this kernel allows no user namespaces, or the command inside said so).
set -eu
# chroot is in /usr/sbin, which an ordinary user's PATH on Debian leaves out.
PATH=$PATH:/usr/sbin:/sbin
export PATH
cd "$(dirname "$0")/.."
source=$(pwd)
# need and missing, as the test tools say it.
# shellcheck source=../tests/tools/lib.sh
. "$source/tests/tools/lib.sh"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

die() {
  echo "$me: $*" >&2
  exit 1
}
usage() {
  echo "usage: ${me:-test-root.sh debian13|s390x} [--deb DEB] [COMMAND...] | --remove" >&2
  exit 2
}

# The roots: what each is made of, and what runs in it.
#   suites: the first is mmdebstrap's; each is an apt source of the root.
#   added: the architecture added to this machine's own (multiarch), if any.
name=${1:-}
[ $# -eq 0 ] || shift
case $name in
debian13)
  # A Debian 13 machine of a contributor's, where the whole suite runs again.
  me=test-debian13.sh what="Debian 13" suites=trixie added=""
  default='scripts/install-deps.sh && scripts/test.sh'
  # shellcheck disable=SC1091 # the running system's own
  needed() { ! { [ -f /etc/os-release ] && (. /etc/os-release && [ "$ID $VERSION_ID" = "debian 13" ]); }; }
  not_needed="this machine is Debian 13 already" ;;
s390x)
  # A Debian 12 s390x machine's archive: Debian 12's security suite no longer
  # carries s390x, so such a machine runs bookworm and bookworm-updates only,
  # and an amd64 host's libc6 from the security suite would stop multiarch.
  me="test-root.sh s390x" what="Debian 12 s390x" suites="bookworm bookworm-updates" added=s390x
  # install-deps.sh --check says "not run" (11) in one line where the archive
  # could not give s390x a consistent set.
  default='scripts/install-deps.sh s390x && scripts/install-deps.sh --check s390x &&
    cmake --workflow --preset ci-linux-s390x'
  # Inside a root of these tests, the host's run makes this one.
  needed() { [ ! -f /etc/eglprobe-root ]; }
  not_needed="this is a root of the tests: the host's run makes the s390x root" ;;
*) usage ;;
esac
top=$source/build/$name
root=$top/root
archs=$(dpkg --print-architecture)${added:+,$added}

deb='' remove=no
while [ $# -gt 0 ]; do
  case $1 in
  --deb) [ $# -ge 2 ] || usage; deb=$2; shift 2 ;;
  --remove) remove=yes; shift ;;
  --) shift; break ;;
  -*) usage ;;
  *) break ;;
  esac
done
if [ -n "$deb" ]; then
  [ -f "$deb" ] || die "no $deb"
  deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
fi

if [ $remove = no ] && ! needed; then
  echo "$me: not needed: $not_needed"
  exit 10
fi

# A user enters a user namespace of its own, with the user as its root and the
# subordinate ids of /etc/subuid and /etc/subgid as the rest; root needs none.
if [ "$(id -u)" -eq 0 ]; then
  userns=""
else
  userns="--map-auto --map-root-user"
  need newuidmap uidmap
fi
need mmdebstrap mmdebstrap
need unshare util-linux
need chroot coreutils
[ -f $keyring ] || missing $keyring debian-archive-keyring
# A cheap try first: a refused --map-auto can leave its helper behind.
if [ -n "$userns" ] && ! unshare --user --map-root-user true 2>/dev/null; then
  echo "$me: not run: this kernel allows no user namespaces here" \
    "(see sysctl user.max_user_namespaces and, on Debian, kernel.unprivileged_userns_clone," \
    "or an AppArmor restriction such as kernel.apparmor_restrict_unprivileged_userns)" >&2
  exit 11
fi

# in_namespace SCRIPT ARG...: runs the sh SCRIPT as the namespace's root, in
# mount and PID namespaces of its own.
in_namespace() {
  # shellcheck disable=SC2086 # $userns is several options
  unshare $userns --mount --propagation private --pid --fork --kill-child sh -euc "$@"
}

# What the namespace's other ids own (apt's, man's, shadow's) goes back to its
# root, so that the user owns every file.
give_back() {
  # shellcheck disable=SC2016 # expanded inside the namespace
  [ ! -e "$top" ] || in_namespace 'find "$1" -xdev \( ! -user 0 -o ! -group 0 \) -exec chown -h 0:0 {} +' \
    sh "$top" || die "could not give back the files of $top"
}

# stoppable COMMAND...: in the background, so that INT and TERM reach this
# script at once. The namespace's PID 1 ignores both, and unshare does not pass
# them on: a run stopped with either ends it with KILL (--kill-child takes
# everything inside with it), gives the files back, and exits.
stoppable() {
  "$@" &
  child=$!
  trap 'kill -KILL $child 2>/dev/null; wait $child 2>/dev/null; give_back; exit 130' INT TERM HUP
  inside=0
  wait $child || inside=$?
  trap - INT TERM HUP
  return $inside
}

# Nothing made, nothing to remove (and inside a root, where / is no mount
# point, no mount namespace can be made private).
[ $remove = no ] || [ -e "$top" ] || exit 0
give_back
if [ $remove = yes ]; then
  # shellcheck disable=SC2016 # expanded inside the namespace
  in_namespace 'rm -rf --one-file-system "$1"' sh "$top"
  exit 0
fi

# Written last, once the root is complete.
made="$root/etc/eglprobe-root"
if [ ! -f "$made" ]; then
  # The mirror that this machine's apt takes Debian's own packages from.
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Target-Of: deb' | head -n 1)
  [ -n "$mirror" ] || die "apt names no Debian archive to make the root from"
  echo "Making a $what root file system in $root from $mirror ($suites; once)"
  mkdir -p "$top/tmp"
  # Minbase as a contributor starts with; apt downloads as root, so that no
  # other id owns its files. mmdebstrap sees root and mounts inside the new
  # root while it installs; the namespace takes those mounts with it. A user
  # namespace may not mount /sys, which nothing here needs.
  # shellcheck disable=SC2016 # expanded inside the namespace
  stoppable in_namespace '
    rm -rf --one-file-system "$1.new" "$1"
    root=$1 keyring=$2 suites=$3 mirror=$4 tmp=$5 archs=$6 what=$7
    set --
    for suite in $suites; do
      set -- "$@" "deb $mirror $suite main"
    done
    TMPDIR=$tmp mmdebstrap --quiet --mode=root --variant=minbase --keyring="$keyring" \
      --architectures="$archs" --skip=chroot/mount/sys --skip=cleanup/apt/lists --include=ca-certificates \
      --aptopt="APT::Sandbox::User \"root\"" "${suites%% *}" "$root.new" "$@"
    # What apt installs later, it does not keep.
    echo "APT::Keep-Downloaded-Packages \"false\";" >"$root.new/etc/apt/apt.conf.d/99eglprobe"
    echo "$what ($suites; $archs), made by scripts/test-root.sh" >"$root.new/etc/eglprobe-root"
    mv "$root.new" "$root"' sh "$root" "$keyring" "$suites" "$mirror" "$top/tmp" "$archs" "$what" ||
    die "could not make the $what root file system"
  give_back
fi

# The copy of the source: the working tree's files, tracked or new but not
# ignored, in place of the last run's; its build/ stays.
find "$root/eglprobe" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf --one-file-system {} + 2>/dev/null || :
mkdir -p "$root/eglprobe"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    tar -C "$source" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$root/eglprobe" -xf -
else
  tar -C "$source" --exclude=./build -cf - . | tar -C "$root/eglprobe" -xf -
fi
# The one thing handed in: the .deb, by name.
rm -rf "$root/handed-in"
environment=""
if [ -n "$deb" ]; then
  mkdir -p "$root/handed-in"
  cp "$deb" "$root/handed-in/"
  environment="EGLPROBE_INSTALL_DEB=/handed-in/$(basename "$deb")"
fi
# man-db's trigger would rebuild its cache as its own user, who no longer owns
# that cache once the files are given back: Debian's images turn it off so.
rm -f "$root/var/lib/man-db/auto-update"
# The root trusts what this machine trusts: its local certificate authorities.
rm -rf "$root/usr/local/share/ca-certificates"
mkdir -p "$root/usr/local/share/ca-certificates"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -R /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi

[ $# -gt 0 ] || set -- sh -c "$default"

# Inside: /dev and /proc of the namespace's own and a /tmp of the run's own; a
# plain environment, as a new login's, plus the build's parallelism and CI.
jobs=$(nproc 2>/dev/null || echo 2)
code=0
# shellcheck disable=SC2016 # expanded inside the namespace
stoppable in_namespace '
  root=$1 jobs=$2 environment=$3
  shift 3
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  out=$(chroot "$root" /usr/bin/env -i PATH=$path update-ca-certificates --fresh 2>&1) ||
    { echo "$out" >&2; echo "update-ca-certificates failed in the root" >&2; exit 1; }
  code=0
  # shellcheck disable=SC2086 # one VAR=VALUE or none
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb PATH=$path CI="${CI:-}" \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}" $environment \
    sh -c "cd /eglprobe && exec \"\$@\"" sh "$@" || code=$?
  exit $code' sh "$root" "$jobs" "$environment" "$@" || code=$?
give_back
exit $code
