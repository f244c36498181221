#!/bin/sh
# That a Debian job that passed is left alone while what it ran on is the
# same, and runs again once the build it reads or the source package has
# changed: scripts/test-debian-jobs.sh's lintian job, which reads only
# sbuild's log, on a log and a .dsc of the check's own in SCRATCH.
#   check-up-to-date.sh --source DIR --scratch SCRATCH
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"
source='' scratch=''
take_options "source scratch" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "check-up-to-date.sh --source DIR --scratch SCRATCH"
[ -n "$source" ] || usage "check-up-to-date.sh: --source DIR"
[ -n "$scratch" ] || usage "check-up-to-date.sh: --scratch SCRATCH"
rm -rf "$scratch"
arch=$(dpkg --print-architecture)
build=$scratch/debian12-$arch
mkdir -p "$scratch/source" "$build"
echo "Format: 3.0 (quilt)" >"$scratch/source/eglprobe_1.0-1.dsc"
printf 'Running lintian...\n+------\n' >"$build/eglprobe.build"
echo "the build's key" >"$build/sbuild.passed"

# job WANT: one run of the job, which must pass, "up to date" or not (WANT
# fresh or ran).
job() {
  out=$(sh "$source/scripts/test-debian-jobs.sh" --out "$scratch" lintian debian12 "$arch" 2>&1) ||
    { fail "the lintian job failed: $out"; exit 1; }
  case $1:$out in
  fresh:*"up to date: "*) ;;
  ran:*"up to date: "*) fail "the lintian job was left alone after a change: $out"; exit 1 ;;
  ran:*"lintian --pedantic: no tag"*) ;;
  *) fail "the lintian job said: $out"; exit 1 ;;
  esac
}
job ran
job fresh
echo "another build's key" >"$build/sbuild.passed"
job ran
job fresh
echo "Format: 1.0" >"$scratch/source/eglprobe_1.0-1.dsc"
job ran
job fresh
rm "$build/lintian.passed"
job ran
echo "a Debian job: left alone while its inputs are the same, run again on each change"
