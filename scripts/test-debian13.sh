#!/bin/sh
# Runs the whole suite on Debian 13 (trixie), as a contributor's Debian 13
# machine runs it, in the root file system build/debian13 that
# scripts/test-root.sh makes and enters (it tells how).
#   test-debian13.sh [--deb DEB] [COMMAND...]
#   test-debian13.sh --remove      removes the root, whatever its state
# Exit status: 0 passed, 1 failed, 2 usage, 127 a tool missing, 10 not needed (this
# machine is Debian 13 already), 11 not run (this kernel allows no user namespaces).
exec sh "$(dirname "$0")/test-root.sh" debian13 "$@"
