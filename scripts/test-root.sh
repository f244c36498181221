#!/bin/sh
# Runs the suite, or a command of it, on another Debian machine, as a
# contributor's machine of that kind runs it: a root file system made once
# (minbase, with the apt sources of such a machine), holding a copy of this
# source tree of its own, where the command runs after
# scripts/install-deps.sh has installed what it needs.
#
# Everything lives in build/RELEASE: the root, and in it the copy (/eglprobe),
# whose build/ holds the root's own build trees. A later run reuses the root
# (made anew where its sources have changed) and refreshes the copy from the
# working tree, uncommitted changes included. Run as root or as an ordinary
# user alike: for a user, the root is made and entered in a user namespace
# whose root is that user (through newuidmap), and always in private mount and
# PID namespaces, so that no mount outlives the run, even a killed one, and a
# run stopped with INT or TERM ends every process it started. A run killed
# with KILL leaves its namespace running to its end: the next run, and
# --remove, end it, if it is still the one that run started. After each step
# every file in the root is given back to the namespace's root, so that
# `rm -rf build` as the user who ran it works.
set -eu
# chroot is in /usr/sbin, which an ordinary user's PATH on Debian leaves out.
PATH=$PATH:/usr/sbin:/sbin
export PATH
cd "$(dirname "$0")/.."
source=$(pwd)
# need, missing and usage (lib.sh).
# shellcheck source=lib.sh
. "$source/scripts/lib.sh"
me=test-root.sh
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

help() {
  cat <<EOF
usage: $me RELEASE [--] [COMMAND...]
       $me RELEASE --remove      removes the root, whatever its state
       $me --help
RELEASE is the root's Debian release:
  debian13  a Debian 13 machine: trixie, trixie-updates and trixie-security
COMMAND runs inside the root, from the copy of the sources; the root's own is
'scripts/install-deps.sh && scripts/test.sh', the whole suite.
Exit status: 0 passed, 1 failed, 2 usage, 127 a tool missing, 77 not run (the
whole suite on a machine of that release already, or inside a root these
tests made; this kernel allows no user namespaces; or the command inside said
so), its last "not run: " line saying why.
EOF
}
bad_usage() {
  help >&2
  exit 2
}
die() {
  echo "$me: $*" >&2
  exit 1
}

release=${1:-}
case $release in
--help | -h) help; exit 0 ;;
debian13) what="Debian 13" version=13 ;;
*) bad_usage ;;
esac
suites=$(release_suites "$release")
shift
remove=no
while [ $# -gt 0 ]; do
  case $1 in
  --remove) remove=yes; shift ;;
  --) shift; break ;;
  -*) bad_usage ;;
  *) break ;;
  esac
done
[ $remove = no ] || [ $# -eq 0 ] || bad_usage

top=$source/build/$release
root=$top/root
if [ $remove = no ]; then
  # Inside a root, where / is no mount point, no mount namespace can be made
  # private: the host makes the roots.
  if [ -f /etc/eglprobe-root ]; then
    echo "$me: not run: this is a root of the tests' already, whose host makes the roots"
    exit 77
  fi
  # shellcheck disable=SC1091 # the running system's own
  if [ $# -eq 0 ] && [ -f /etc/os-release ] && (. /etc/os-release && [ "$ID $VERSION_ID" = "debian $version" ]); then
    echo "$me: not run: not needed, this machine is $what already"
    exit 77
  fi
fi

# A user enters a user namespace of its own, with the user as its root and the
# subordinate ids of /etc/subuid and /etc/subgid as the rest; root needs none.
if [ "$(id -u)" -eq 0 ]; then
  userns=""
else
  userns="--map-auto --map-root-user"
  need newuidmap uidmap
fi
need unshare util-linux
# A cheap try first: a refused --map-auto can leave its helper behind.
if [ -n "$userns" ] && ! unshare --user --map-root-user true 2>/dev/null; then
  echo "$me: not run: this kernel allows no user namespaces here" \
    "(see sysctl user.max_user_namespaces and, on Debian, kernel.unprivileged_userns_clone," \
    "or an AppArmor restriction such as kernel.apparmor_restrict_unprivileged_userns)" >&2
  exit 77
fi

# in_namespace SCRIPT ARG...: becomes the sh SCRIPT, run as the namespace's
# root in mount and PID namespaces of its own; called in a subshell.
in_namespace() {
  # shellcheck disable=SC2086 # $userns is several options
  exec unshare $userns --mount --propagation private --pid --fork --kill-child sh -euc "$@"
}

# What the namespace's other ids own (apt's, man's, shadow's) goes back to its
# root, so that the user owns every file.
give_back() {
  # shellcheck disable=SC2016 # expanded inside the namespace
  [ ! -e "$top" ] || (in_namespace 'find "$1" -xdev \( ! -user 0 -o ! -group 0 \) -exec chown -h 0:0 {} +' \
    sh "$top") || die "could not give back the files of $top"
}

# The namespace a run starts is recorded in $running (unshare's process id
# and start time), so that only that one is ended later, and only while the
# process with that id is still it.
running=$top/running
started() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 20; }
end_leftovers() {
  [ -f "$running" ] || return 0
  read -r pid start <"$running" || :
  if [ -n "${pid:-}" ] && [ "$(started "$pid")" = "$start" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = unshare ]; then
    echo "$me: ending what a killed run left running in $top (process $pid)"
    kill -KILL "$pid" 2>/dev/null || :
    while [ "$(started "$pid")" = "$start" ]; do
      sleep 0.1
    done
  fi
  rm -f "$running"
}

# stoppable SCRIPT ARG...: in_namespace in the background, so that INT and
# TERM reach this script at once. The namespace's PID 1 ignores both, and
# unshare does not pass them on: a run stopped with either ends it with KILL
# (--kill-child takes everything inside with it), gives the files back, and
# exits.
stoppable() {
  (in_namespace "$@") &
  child=$!
  echo "$child $(started "$child")" >"$running"
  trap 'kill -KILL $child 2>/dev/null; wait $child 2>/dev/null; rm -f "$running"; give_back; exit 130' INT TERM HUP
  inside=0
  wait $child || inside=$?
  trap - INT TERM HUP
  rm -f "$running"
  return $inside
}

# Nothing made, nothing to remove (and inside a root, where / is no mount
# point, no mount namespace can be made private).
[ $remove = no ] || [ -e "$top" ] || exit 0
# A private mount namespace needs / to be a mount point, which in a plain
# chroot it is not.
if ! (in_namespace true) 2>/dev/null; then
  echo "$me: not run: no mount namespace can be made private here (is / no mount point, as in a chroot?)" >&2
  exit 77
fi
end_leftovers
give_back
if [ $remove = yes ]; then
  # shellcheck disable=SC2016 # expanded inside the namespace
  (in_namespace 'rm -rf --one-file-system "$1"' sh "$top")
  exit 0
fi

need chroot coreutils

entries=
read_archives
for suite in $suites; do
  entry=$(archive_entry "$suite") || die "no mirror to make the $what root from"
  entries="${entries:+$entries
}$entry"
done

# Written last, once the root is complete: what it was made of. A root made of
# other sources is made anew.
made="$root/etc/eglprobe-root"
marker="$what ($(echo "$entries" | paste -s -d ';' -)), made by scripts/test-root.sh"
if [ ! -f "$made" ] || [ "$(cat "$made")" != "$marker" ]; then
  need mmdebstrap mmdebstrap
  [ -f $keyring ] || missing $keyring debian-archive-keyring
  echo "Making a $what root file system in $root from $(echo "$entries" | paste -s -d ';' -) (once)"
  mkdir -p "$top/tmp"
  # Minbase as a contributor starts with; apt downloads as root, so that no
  # other id owns its files. mmdebstrap sees root and mounts inside the new
  # root while it installs; the namespace takes those mounts with it. A user
  # namespace may not mount /sys, which nothing here needs. Its dpkg does not
  # sync each file it unpacks, as on Debian's build machines (a tenth less
  # time to install the suite's packages on 2 cores): a root that a crash of
  # the machine broke, --remove takes away, and the next run makes anew.
  # shellcheck disable=SC2016 # expanded inside the namespace
  stoppable '
    root=$1 keyring=$2 tmp=$3 marker=$4 entries=$5 suite=$6
    rm -rf --one-file-system "$root.new" "$root"
    set --
    while IFS= read -r entry; do
      set -- "$@" "$entry"
    done <<EOF
$entries
EOF
    TMPDIR=$tmp mmdebstrap --quiet --mode=root --variant=minbase --keyring="$keyring" \
      --skip=chroot/mount/sys --skip=cleanup/apt/lists --include=ca-certificates --dpkgopt=force-unsafe-io \
      --aptopt="APT::Sandbox::User \"root\"" "$suite" "$root.new" "$@"
    # What apt installs later, it does not keep.
    echo "APT::Keep-Downloaded-Packages \"false\";" >"$root.new/etc/apt/apt.conf.d/99eglprobe"
    echo "$marker" >"$root.new/etc/eglprobe-root"
    mv "$root.new" "$root"' sh "$root" "$keyring" "$top/tmp" "$marker" "$entries" "${suites%% *}" ||
    die "could not make the $what root file system"
  give_back
fi

# The copy of the source: the working tree's files, tracked or new but not
# ignored, in place of the last run's; its build/ stays. Each file is as new as
# the copy (tar -m): one changed since the last build's is newer than what was
# built from it, whenever it was changed.
find "$root/eglprobe" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf --one-file-system {} + 2>/dev/null || :
mkdir -p "$root/eglprobe"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    tar -C "$source" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$root/eglprobe" -xmf -
else
  tar -C "$source" --exclude=./build -cf - . | tar -C "$root/eglprobe" -xmf -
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

[ $# -gt 0 ] || set -- sh -c 'scripts/install-deps.sh && scripts/test.sh'

# Inside: /dev and /proc of the namespace's own and a /tmp of the run's own; a
# plain environment, as a new login's, plus the build's parallelism and CI.
jobs=$(nproc 2>/dev/null || echo 2)
code=0
# shellcheck disable=SC2016 # expanded inside the namespace
stoppable '
  root=$1 jobs=$2
  shift 2
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  out=$(chroot "$root" /usr/bin/env -i PATH=$path update-ca-certificates --fresh 2>&1) ||
    { echo "$out" >&2; echo "update-ca-certificates failed in the root" >&2; exit 1; }
  code=0
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb PATH=$path CI="${CI:-}" \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}" \
    sh -c "cd /eglprobe && exec \"\$@\"" sh "$@" || code=$?
  exit $code' sh "$root" "$jobs" "$@" || code=$?
give_back
exit $code
