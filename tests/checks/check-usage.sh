#!/bin/sh
# Runs one of the scripts users run (scripts/), from a copy of the sources,
# with the arguments given, and checks that it answers as a script's usage
# should: with STATUS 0 (--help), its usage on standard output, in 80 columns
# with no blank at a line's end, and nothing on standard error; with STATUS 2
# (anything it cannot take), its usage on standard error, nothing on standard
# output, and nothing in the copy made, changed or removed.
#   check-usage.sh --source SOURCE --scratch SCRATCH --status 0|2 -- SCRIPT [ARG...]
# An ARG of '' (two quote marks) is an empty argument.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

source='' scratch='' status_wanted=''
take_options "source scratch status" "$@"
shift "$taken"
status_wanted=$status
status=0
{ [ -d "$source" ] && [ -n "$scratch" ] && [ $# -ge 1 ]; } ||
  usage "check-usage.sh --source SOURCE --scratch SCRATCH --status 0|2 -- SCRIPT [ARG...]"
script=$1
shift
subject="$script $*"

rm -rf "$scratch"
copy_source "$source" "$scratch/eglprobe"
copy=$scratch/eglprobe
# What a run that went ahead would touch first: a build/ with logs in it.
mkdir -p "$copy/build/logs"
echo kept >"$copy/build/logs/kept"
(cd "$copy" && find . | LC_ALL=C sort) >"$scratch/before"
touch "$scratch/stamp"

first=yes
for arg in "$@"; do
  [ $first = no ] || { set --; first=no; }
  [ "$arg" != "''" ] || arg=
  set -- "$@" "$arg"
done
code=0
(cd "$copy" && exec sh "scripts/$script" "$@") </dev/null >"$scratch/stdout" 2>"$scratch/stderr" || code=$?

[ "$code" = "$status_wanted" ] || fail "status $code, want $status_wanted"
case $status_wanted in
0) said=$scratch/stdout quiet=$scratch/stderr ;;
*) said=$scratch/stderr quiet=$scratch/stdout ;;
esac
grep -q '^usage: ' "$said" || fail "no 'usage: ' line on $(basename "$said")"
if [ "$status_wanted" = 0 ]; then
  # Read in a terminal: what an 80-column one would wrap or hide.
  wide=$(LC_ALL=C awk 'length($0) > 80 || /[ \t]$/ { print NR ": " $0; exit }' "$said")
  [ -z "$wide" ] || fail "over 80 columns, or a blank at its end: line $wide"
fi
[ ! -s "$quiet" ] || fail "wrote to $(basename "$quiet"): $(head -n 3 "$quiet")"
(cd "$copy" && find . | LC_ALL=C sort) >"$scratch/after"
cmp -s "$scratch/before" "$scratch/after" || fail "made or removed: $(diff "$scratch/before" "$scratch/after" | sed -n 's/^[<>] //p' | head -n 5 | paste -s -d ' ' -)"
changed=$(find "$copy" -newer "$scratch/stamp" | head -n 5)
[ -z "$changed" ] || fail "changed: $changed"
[ $status -eq 0 ] || { echo "its standard output:"; cat "$scratch/stdout"; echo "its standard error:"; cat "$scratch/stderr"; }
exit $status
