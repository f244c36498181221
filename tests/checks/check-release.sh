#!/bin/sh
# What scripts/release.sh refuses, before it runs anything or makes anything:
# in a git repository made of a copy of the sources, a tree with an
# uncommitted change (dirty), and a version that CHANGELOG.md's newest
# release gives and debian/changelog does not (versions). Each is refused in one
# line on standard error, with status 1.
#   check-release.sh --source SOURCE --scratch SCRATCH dirty|versions
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

source='' scratch=''
take_options "source scratch" "$@"
shift "$taken"
case "$#:${1:-}" in 1:dirty | 1:versions) ;; *) usage "check-release.sh --source SOURCE --scratch SCRATCH dirty|versions" ;; esac
need git git
rm -rf "$scratch"
copy=$scratch/eglprobe
git_copy "$source" "$copy"
case $1 in
dirty) echo >>"$copy/README.md" ;;
versions)
  sed '0,/^## [0-9]/s/^## [^ ]* - /## 9.9.9 - /' "$copy/CHANGELOG.md" >"$scratch/CHANGELOG.md"
  mv "$scratch/CHANGELOG.md" "$copy/CHANGELOG.md"
  git commit -q -a -m "another version"
  ;;
esac

code=0
(cd "$copy" && exec sh scripts/release.sh) </dev/null >"$scratch/stdout" 2>"$scratch/stderr" || code=$?
[ $code -eq 1 ] || fail "status $code, want 1"
[ ! -s "$scratch/stdout" ] || fail "wrote to standard output: $(head -n 3 "$scratch/stdout")"
{ [ "$(wc -l <"$scratch/stderr")" -eq 1 ] && grep -q '^release\.sh: ' "$scratch/stderr"; } ||
  fail "said, not in one line of its own: $(cat "$scratch/stderr")"
{ [ ! -e "$copy/build/release" ] && [ ! -e "$copy/build/logs" ]; } || fail "went ahead: it made build/release or build/logs"
[ $status -ne 0 ] || echo "refused: $(cat "$scratch/stderr")"
exit $status
