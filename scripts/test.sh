#!/bin/sh
# Runs the suite: the steps that tests/run/CMakeLists.txt declares, with what
# each waits for, holds and takes, by CTest, one job a core. Install what they
# need first (scripts/install-deps.sh). Every step runs even when one before it
# failed, but those that wait for what a failed one should have made; the
# summary at the end is made from CTest's record (build/logs/run.xml). What
# the run writes stays under build/, but for its temporary folder, which it
# removes.
set -u
cd "$(dirname "$0")/.." || exit 1
top=$(pwd)
# need (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh
me=test.sh
need cmake cmake
need ctest cmake

# configure FOLDER: the run's description, configured in FOLDER.
configure() {
  cmake -S tests/run -B "$1" >"$1.log" 2>&1 || { cat "$1.log" >&2; echo "$me: the run would not configure" >&2; exit 1; }
}
# listing FILE: one of the run's lists (families.txt, one "FAMILY
# DESCRIPTION" a line; steps.txt, one step a line), from a configuration of
# its own outside the tree, which it leaves as it was; names: the families and
# the steps, a name a line.
listing() {
  scratch=$(mktemp -d)
  configure "$scratch/run"
  cat "$scratch/run/$1"
  rm -rf "$scratch"
}
names() { listing families.txt | cut -d ' ' -f 1; listing steps.txt; }

help() {
  cat <<EOF
usage: $me [STEP...]   runs those steps or families of steps, and what they
                           wait for (all of them, with none)
       $me --help
Steps, by family (tests/run/CMakeLists.txt):
EOF
  listing families.txt | while read -r family what; do
    printf '  %-24s %s\n' "$family" "$what"
  done
  cat <<EOF
A step's output is in build/logs/STEP.log. The status is 0 when no step
failed, 1 when one did, and 2 for a step that does not exist.
EOF
}

run=$top/build/run
logs=$top/build/logs
case ${1:-} in
--help | -h) help; exit 0 ;;
esac
if [ $# -gt 0 ]; then
  names=$(names)
  for name in "$@"; do
    echo "$names" | grep -qxF -e "$name" || { echo "$me: no such step: '$name'" >&2; help >&2; exit 2; }
  done
fi

mkdir -p "$logs" "$top/build/cache"
configure "$run"
selection=
[ $# -eq 0 ] || selection="^($(echo "$*" | sed 's/\./\\./g; s/ /|/g'))\$"

# The run's temporary folder is one of its own in /tmp, whatever the
# checkout's path (a Unix socket's path, Wine's server's among them, holds at
# most 107 bytes), and goes when the run ends, with what tools leave there
# (lintian, MinGW's dlltool, Wine 8's server). Caches that would go in the
# home folder go in build/cache.
tmp=$(mktemp -d /tmp/eglprobe-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp" XDG_CACHE_HOME="$top/build/cache"
# Stopped with INT or TERM, the run ends everything it started: its process
# group (a root's step passes KILL on into its namespaces).
trap 'trap "" INT TERM HUP; kill -TERM 0 2>/dev/null; wait; exit 130' INT TERM HUP

# One job a core, or as many as the step that runs this run was given.
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
rm -f "$logs/run.xml"
code=0
# In the background, so that a signal reaches the trap above at once.
ctest --test-dir "$run" --parallel "$jobs" --output-junit "$logs/run.xml" ${selection:+-L "$selection"} &
wait $! || code=$?

echo
# shellcheck disable=SC1091 # the running system's own
echo "Summary of $top ($(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME"), $(id -un)):"
sh tests/run/summary.sh "$logs" || code=1
[ "$code" -eq 0 ] || exit 1
