#!/bin/sh
# The whole run again inside the root of RELEASE (scripts/test-root.sh), from
# its copy of these sources; the run's record there is kept in
# build/logs/RELEASE/, whose rows the summary shows under the step's.
#   in-root.sh RELEASE
set -u
release=$1
top=$(pwd)
inner=$top/build/$release/root/eglprobe/build/logs
rm -rf "$inner/run.xml" "$top/build/logs/$release"
code=0
scripts/test-root.sh "$release" scripts/test.sh || code=$?
if [ -f "$inner/run.xml" ]; then
  mkdir -p "$top/build/logs/$release"
  cp "$inner"/*.xml "$inner"/*.log "$top/build/logs/$release/" 2>/dev/null || :
fi
exit $code
