#!/bin/sh
# One step of the run (CMakeLists.txt here): COMMAND, from the top of the
# tree, its output kept in build/logs/NAME.log and then shown, for CTest's
# record. Its status is the step's: 0 passed, 77 not run (CTest's skip), any
# other failed.
#   step.sh NAME COMMAND...
set -u
name=$1
shift
log=build/logs/$name.log
mkdir -p build/logs
rm -f "build/logs/$name.xml"
code=0
"$@" </dev/null >"$log" 2>&1 || code=$?
cat "$log"
exit $code
