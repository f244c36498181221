#!/bin/sh
# The quality gates: each fails on any finding, and when its tool is missing.
#   lint.sh format SOURCE_DIR
#   lint.sh tidy   SOURCE_DIR BUILD_DIR
#   lint.sh cppcheck SOURCE_DIR BUILD_DIR
#   lint.sh man SOURCE_DIR PAGE
set -eu

gate=$1 source=$2
cd "$source"

need() {
  command -v "$1" >/dev/null || { echo "$1 not found: install Debian's $2"; exit 1; }
}

# Every C and C++ file of the project, wherever it is, but not in a CMake build
# tree (any folder holding a CMakeCache.txt: build/..., or a Debian package
# build's obj-*), where CMake's own generated sources are.
sources() {
  trees=$(find . -path ./.git -prune -o -name CMakeCache.txt -print | sed 's|/CMakeCache.txt$||')
  prune="-path ./.git"
  for tree in $trees; do
    prune="$prune -o -path $tree"
  done
  # shellcheck disable=SC2086 # one word a find argument; tree paths have no spaces
  find . \( $prune \) -prune -o -type f \
    \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print |
    sort
}

case $gate in
format)
  need clang-format clang-format
  # shellcheck disable=SC2046 # file names have no spaces
  clang-format --dry-run --Werror $(sources)
  ;;
tidy)
  need clang-tidy clang-tidy
  status=0
  # shellcheck disable=SC2046 # file names have no spaces
  out=$(clang-tidy -p "$3" --quiet $(sources | grep -v -E '\.h(pp)?$') 2>&1) || status=$?
  # Without clang-tidy's count of the system headers' warnings it did not show.
  printf '%s\n' "$out" | grep -v -E '^[0-9]+ warnings? generated\.$' || true
  exit $status
  ;;
cppcheck)
  need cppcheck cppcheck
  # The build's own compile commands: one configuration, the one that is built.
  cppcheck --project="$3/compile_commands.json" --quiet --error-exitcode=1 --inline-suppr \
    --enable=warning,style,performance,portability --suppress=missingIncludeSystem
  ;;
man)
  need man man-db
  err=$(mktemp)
  trap 'rm -f "$err"' EXIT
  # Any warning from man or groff is a finding.
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -E UTF-8 -l "$3" 2>"$err") &&
    [ ! -s "$err" ] || { cat "$err"; exit 1; }
  for heading in NAME SYNOPSIS DESCRIPTION OUTPUT "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO"; do
    printf '%s\n' "$out" | grep -q "^$heading\$" || { echo "no $heading section"; exit 1; }
  done
  ;;
*)
  echo "unknown gate '$gate'"
  exit 2
  ;;
esac
