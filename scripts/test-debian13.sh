#!/bin/sh
# Runs the whole suite on Debian 13 (trixie), as a contributor's Debian 13
# machine runs it, in the root file system build/debian13 that
# scripts/test-root.sh makes and enters (it tells how).
case ${1:-} in
--help | -h)
  [ $# -eq 1 ] || exec sh "$(dirname "$0")/test-root.sh" debian13 "$@"
  cat <<USAGE
usage: test-debian13.sh [--] [COMMAND...]
       test-debian13.sh --remove    removes the root, whatever its state
       test-debian13.sh --help
The same as test-root.sh debian13: the whole suite (or COMMAND) in a Debian 13
root in build/debian13.
Exit status: 0 passed, 1 failed, 2 usage, 127 a tool missing, 77 not run
(this machine is Debian 13 already, or this kernel allows no user namespaces).
USAGE
  exit 0
  ;;
esac
exec sh "$(dirname "$0")/test-root.sh" debian13 "$@"
