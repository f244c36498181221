#!/bin/sh
# Runs one probe test: its command (everything after --: the wrappers, the
# emulator, the probe and its arguments, as ctest -V prints them) in the test's
# folder DIR, with standard input from /dev/null, in the environment CTest set;
# then check-probe-run.cmake compares what it wrote with what DIR expects.
#   run-probe.sh --cmake CMAKE -DDIR=<folder> -DSTATUS=<status>
#     [-DSTDOUT=exact|match|<file to write to>] [-DSTDERR=exact|match]
#     [-DCHECK=<script> [-D<its variable>=...]] -- COMMAND [ARG...]
# The -D settings go to check-probe-run.cmake as they are.
set -eu
here=$(cd "$(dirname "$0")" && pwd)

[ "${1:-}" = --cmake ] && [ $# -ge 2 ] || { echo "usage: run-probe.sh --cmake CMAKE -D... -- COMMAND..." >&2; exit 2; }
cmake=$2
shift 2
# The settings, each quoted for the shell, to hand on once the command is gone.
quote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
settings='' dir='' stdout=exact
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
  -DDIR=*) dir=${1#-DDIR=} ;;
  -DSTDOUT=*) stdout=${1#-DSTDOUT=} ;;
  -D*) ;;
  *) echo "run-probe.sh: not a setting: $1" >&2; exit 2 ;;
  esac
  settings="$settings $(quote "$1")"
  shift
done
[ $# -gt 1 ] && [ -n "$dir" ] || { echo "usage: run-probe.sh --cmake CMAKE -DDIR=... -- COMMAND..." >&2; exit 2; }
shift
command="$*"

# Each run starts in a folder that holds only what it expects.
for file in "$dir"/*; do
  case ${file##*/} in expected.*) ;; *) rm -rf "$file" ;; esac
done
case $stdout in exact | match) out=$dir/stdout ;; *) out=$stdout ;; esac
status=0
(cd "$dir" && exec "$@") </dev/null >"$out" 2>"$dir/stderr" || status=$?

eval "set -- $settings"
exec "$cmake" "$@" "-DGOT_STATUS=$status" "-DCOMMAND=$command" -P "$here/check-probe-run.cmake"
