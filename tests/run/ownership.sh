#!/bin/sh
# Every file in build/ is the user's, the roots' included, so that a plain
# rm -rf build works.
strays=$(find build ! -user "$(id -u)" 2>/dev/null | head -n 5)
[ -z "$strays" ] || { printf 'not owned by %s:\n%s\n' "$(id -un)" "$strays"; exit 1; }
echo "every file in build/ is owned by $(id -un)"
