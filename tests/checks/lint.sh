#!/bin/sh
# The quality gates: each fails on any finding, and when its tool is missing.
#   lint.sh format|tidy|cppcheck --source SOURCE_DIR --compile-commands JSON
#   lint.sh shell --source SOURCE_DIR
#   lint.sh man --page PAGE
# The C++ sources are those the build compiles, from its compile_commands.json;
# the shell scripts every *.sh and every file that starts with a #! of sh or
# bash, outside .git and the build trees.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

gate=${1:-}
[ $# -gt 0 ] && shift
source='' compile_commands='' page=''
take_options "source compile-commands page" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "lint.sh GATE --OPTION VALUE..."

# with_sources COMMAND...: runs COMMAND on the project's own sources that the
# build compiles, none of CMake's generated ones, which live in the build tree;
# through xargs -0, as their paths may hold spaces.
with_sources() {
  [ -f "$compile_commands" ] || { echo "no $compile_commands: configure the build first" >&2; exit 1; }
  files=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$compile_commands" | grep -F "$source/" |
    grep -v -F "$(dirname "$compile_commands")/" | LC_ALL=C sort -u)
  [ -n "$files" ] || { echo "$compile_commands names no source in $source" >&2; exit 1; }
  printf '%s\n' "$files" | tr '\n' '\0' | xargs -0 "$@"
}

case $gate in
format)
  need clang-format clang-format
  with_sources clang-format --dry-run --Werror
  ;;
tidy)
  need clang-tidy clang-tidy
  out=$(cd "$source" && with_sources clang-tidy -p "$(dirname "$compile_commands")" --quiet 2>&1) || status=1
  # Without clang-tidy's count of the system headers' warnings it did not show.
  printf '%s\n' "$out" | grep -v -E '^[0-9]+ warnings? generated\.$' || true
  exit $status
  ;;
cppcheck)
  need cppcheck cppcheck
  # The build's own compile commands: one configuration, the one that is built.
  cppcheck --project="$compile_commands" --quiet --error-exitcode=1 --inline-suppr \
    --enable=warning,style,performance,portability --suppress=missingIncludeSystem
  ;;
shell)
  need shellcheck shellcheck
  [ -d "$source" ] || usage "lint.sh shell --source SOURCE_DIR"
  # shellcheck disable=SC2016 # $1 is the inner sh's, for each file find names
  scripts=$(cd "$source" && find . \( -path ./.git -o -path ./build -o -exec test -f {}/CMakeCache.txt \; \) -prune -o \
    -type f \( -name '*.sh' -o -exec sh -c 'head -n 1 "$1" | grep -q -E "^#!(/usr)?/bin/(env )?(ba|da)?sh( |\$)"' sh {} \; \) -print |
    LC_ALL=C sort)
  [ -n "$scripts" ] || { echo "no shell scripts in $source"; exit 1; }
  # Default severity: style and info too. The sources' .shellcheckrc lets
  # it follow each tool's ". lib.sh".
  # shellcheck disable=SC2086 # one word a path, relative: the project's own file names have no spaces
  (cd "$source" && shellcheck $scripts) || status=1
  # A disabled check says why, on the same line.
  # shellcheck disable=SC2086 # as above
  bare=$(cd "$source" && grep -n -E '#[[:space:]]*shellcheck[[:space:]].*disable=' $scripts | grep -v -E 'disable=[A-Z0-9,]+ +# +[^ ]') || :
  [ -z "$bare" ] || { echo "shellcheck disable= without its reason on the same line:"; echo "$bare"; status=1; }
  exit $status
  ;;
man)
  need man man-db
  [ -f "$page" ] || usage "lint.sh man --page PAGE"
  err=$(mktemp)
  trap 'rm -f "$err"' EXIT
  # Any warning from man or groff is a finding.
  { out=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -E UTF-8 -l "$page" 2>"$err") &&
    [ ! -s "$err" ]; } || { cat "$err"; exit 1; }
  for heading in NAME SYNOPSIS DESCRIPTION OUTPUT "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO"; do
    printf '%s\n' "$out" | grep -q "^$heading\$" || { echo "no $heading section"; exit 1; }
  done
  ;;
*) usage "lint.sh format|tidy|cppcheck|shell|man ..." ;;
esac
