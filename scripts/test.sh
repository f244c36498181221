#!/bin/sh
# Builds eglprobe and runs its tests in steps, each build in its own folder
# under build/; install what they need first (scripts/install-deps.sh). Every
# step runs even when one before it failed; a summary ends the run, and each
# step's output is also kept in build/logs/STEP.log. What the run writes stays
# under build/, but for its temporary folder, which it removes, and, run as
# root, the line for root that Debian's jobs add to /etc/subuid and
# /etc/subgid where it has none (scripts/test-debian-jobs.sh).
set -u
cd "$(dirname "$0")/.." || exit 1
top=$(pwd)
# need, missing and copy_source (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh
me=test.sh

need cmake cmake
steps="ci paths ci-windows-x64 ci-windows-x64-clang-cl sanitize debian13 debian-jobs ownership"

help() {
  cat <<EOF
usage: $me [STEP...]   runs those steps, in this order (all of them, with
                           none)
       $me --help
Steps:
  ci                       the Linux release build with warnings as errors: the
                           table against the stand-in, the real EGL, linkage
                           and hardening, the .deb, the docs and the linters
  paths                    ci once more, from a copy of these sources whose
                           path holds spaces and non-ASCII letters and is over
                           150 characters long, under a German locale
  ci-windows-x64           the 64-bit Windows builds, MinGW-w64's and the MSVC
  ci-windows-x64-clang-cl  dialect's, under Wine, against Mesa's and ANGLE's EGL
  sanitize                 AddressSanitizer and UndefinedBehaviorSanitizer
  debian13                 the whole suite on Debian 13, in a root file system
                           under build/ (not needed on Debian 13 itself)
  debian-jobs              Debian's jobs on the source package, on Debian 11,
                           12, 13 and unstable: sbuild, lintian, blhc,
                           autopkgtest, piuparts (scripts/test-debian-jobs.sh)
  ownership                every file in build/ is the user's
What a later step needs from the network, or a root's packages, or Mesa's
Windows build, is made in the background from the start (build/logs/
prepare-*.log); the step waits for it, and does it itself where it failed.
The status is 0 when no step failed, 1 when one did, and 2 for a step that
does not exist.
EOF
}
for name in "$@"; do
  case $name in
  --help | -h) help; exit 0 ;;
  *) case " $steps " in *" $name "*) ;; *) echo "$me: no such step: '$name'" >&2; help >&2; exit 2 ;; esac ;;
  esac
done
wanted() { [ $# -eq 0 ] || case " $* " in *" $step "*) ;; *) return 1 ;; esac; }
selected=
for step in $steps; do
  if wanted "$@"; then selected="$selected $step"; fi
done

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

logs=$top/build/logs
summary=$logs/summary.tsv
mkdir -p "$logs" "$top/build/cache"
: >"$summary"
# The run's temporary folder is one of its own in /tmp, whatever the
# checkout's path (a Unix socket's path, Wine's server's among them, holds at
# most 107 bytes), and goes when the run ends, with what tools leave there
# (lintian, MinGW's dlltool, Wine 8's server). Caches that would go in the
# home folder go in build/cache.
tmp=$(mktemp -d /tmp/eglprobe-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp" XDG_CACHE_HOME="$top/build/cache"

# Stopped with INT or TERM, the run ends everything it started: its process
# group (a root's step passes KILL on into its namespaces).
trap 'trap "" INT TERM HUP; kill -TERM 0 2>/dev/null; wait; exit 130' INT TERM HUP

failed=0
# step NAME COMMAND...: runs one step, its output to the terminal and its log,
# and adds its row to the summary: its verdict, the tests that passed and
# failed (CTest's counts, added up), its time, and why it was not run or not
# needed, where it says so.
step() {
  name=$1
  shift
  echo "=== $name: $*"
  start=$(date +%s)
  log="$logs/$name.log"
  # In the background, so that a signal reaches the trap above at once.
  { "$@"; echo $? >"$log.code"; } 2>&1 | tee "$log" &
  wait $!
  code=$(cat "$log.code")
  rm -f "$log.code"
  seconds=$(($(date +%s) - start))
  # "100% tests passed, 0 tests failed out of 56", once a ctest run.
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" |
    awk '{ failed += $1; total += $2 } END { printf "%d\t%d", total - failed, failed }')
  note=
  case $code in
  0) verdict=passed ;;
  10) verdict="not needed"; note=$(sed -n 's/.*not needed: //p' "$log" | tail -n 1) ;;
  11) verdict="not run"; note=$(sed -n 's/.*not run: //p' "$log" | tail -n 1) ;;
  *) verdict=failed; failed=1 ;;
  esac
  printf '0\t%s\t%s\t%s\t%s\t%s\n' "$name" "$verdict" "$counts" "$seconds" "$note" >>"$summary"
}
# nested FOLDER: the rows of the run that a root's step made in the copy in
# FOLDER, one level deeper.
nested() {
  [ ! -f "$1/build/logs/summary.tsv" ] ||
    awk 'BEGIN { FS = OFS = "\t" } { $1 += 1; print }' "$1/build/logs/summary.tsv" >>"$summary"
}

# Whether this is a root file system of the tests' own (/etc/eglprobe-root),
# and this machine's Debian release.
in_root=no
[ ! -f /etc/eglprobe-root ] || in_root=yes
# shellcheck disable=SC1091 # the running system's own
release=$(. /etc/os-release 2>/dev/null && case "$ID $VERSION_ID" in "debian 12" | "debian 13") echo "debian$VERSION_ID" ;; esac)

# prepare NAME COMMAND...: what a later step needs, in the background from now
# on, its output in build/logs/prepare-NAME.log; ready NAME waits for it, and
# fails where it failed, or was never begun.
prepare() {
  name=$1
  shift
  echo "=== in the background, for a later step: $*"
  ("$@" </dev/null >"$logs/prepare-$name.log" 2>&1) &
  eval "prepared_$name=\$!"
}
ready() {
  eval "pid=\${prepared_$1:-} code=\${ready_$1:-}"
  if [ -n "$pid" ]; then
    code=0
    wait "$pid" || code=$?
    eval "prepared_$1='' ready_$1=$code"
    echo "$me: the preparation of $2 in the background ended with status $code (build/logs/prepare-$1.log)"
  fi
  [ "${code:-1}" = 0 ]
}
windows_egls='scripts/build-mesa-windows.sh build/mesa-windows && scripts/fetch-angle-windows.sh build/angle-windows'
case " $selected " in
*" ci-windows-"*) prepare windows sh -c "$windows_egls" ;;
esac
case " $selected " in
*" debian13 "*)
  if [ $in_root = no ] && [ "$release" != debian13 ]; then
    prepare debian13 scripts/test-debian13.sh sh -c "scripts/install-deps.sh && $windows_egls"
  fi ;;
esac
# Debian's jobs, each in roots of its own, take the whole run: from the start.
jobs_out=$top/build/debian-jobs
case " $in_root $selected " in
" no "*" debian-jobs "*)
  rm -f "$jobs_out/build/logs/summary.tsv" "$jobs_out/status"
  # Its status goes to a file, which the step reads.
  # shellcheck disable=SC2016 # expanded by that shell
  prepare jobs sh -c 'code=0
    { scripts/source-package.sh "$1/source" && scripts/test-debian-jobs.sh --out "$1" "$1"/source/eglprobe_*.dsc; } || code=$?
    echo $code >"$1/status"' sh "$jobs_out" ;;
esac

for step in $selected; do
  case $step in
  ci)
    step ci cmake --workflow --preset ci ;;
  paths)
    # shellcheck disable=SC2317 # step runs it
    odd_path() {
      base=$top/build/paths
      dir="$base/a checkout path with spaces and letters beyond ASCII as in Grüße naïve Ærø that is longer than one hundred and fifty characters"
      rm -rf --one-file-system "$base"
      copy_source "$top" "$dir/eglprobe"
      mkdir -p "$dir/tmp" "$base/locale"
      # German, made for the run from Debian's locales' sources: no locale but
      # C.UTF-8 need be installed.
      localedef -i de_DE -f UTF-8 "$base/locale/de_DE.UTF-8" >"$base/localedef.log" 2>&1 ||
        { cat "$base/localedef.log"; echo "could not make the de_DE.UTF-8 locale"; return 1; }
      (cd "$dir/eglprobe" && LOCPATH=$base/locale LC_ALL=de_DE.UTF-8 TMPDIR=$dir/tmp exec cmake --workflow --preset ci)
    }
    step paths odd_path ;;
  debian13)
    # The whole suite again on Debian 13, in a root file system under build/
    # with a copy of these sources.
    copy=$top/build/debian13/root/eglprobe
    rm -f "$copy/build/logs/summary.tsv"
    if ready debian13 "the Debian 13 root"; then
      step debian13 scripts/test-debian13.sh sh -c 'scripts/test.sh'
    else
      step debian13 scripts/test-debian13.sh
    fi
    nested "$copy" ;;
  ci-windows-x64 | ci-windows-x64-clang-cl)
    # The 64-bit Windows cross builds, MinGW-w64's and the MSVC dialect's
    # (clang-cl against Wine's SDK): the table under Wine, the imports, the
    # version resource, the .zip, and eglprobe.exe against Mesa's and ANGLE's
    # real libEGL.dll (whose own tests make them where they are not made).
    ready windows "the Windows builds" || :
    step "$step" cmake --workflow --preset "$step" ;;
  sanitize)
    step sanitize cmake --workflow --preset sanitize ;;
  debian-jobs)
    # Debian's jobs, which began with the run: the step waits for them (its
    # time is that wait), and each job on each release has its row, with its
    # own time.
    # shellcheck disable=SC2317 # step runs it
    debian_jobs() {
      # shellcheck disable=SC2154 # prepare sets it
      while [ ! -f "$jobs_out/status" ] && kill -0 "$prepared_jobs" 2>/dev/null; do
        sleep 2
      done
      cat "$logs/prepare-jobs.log"
      [ -f "$jobs_out/status" ] || { echo "$me: Debian's jobs ended, and gave no status"; return 1; }
      return "$(cat "$jobs_out/status")"
    }
    # Inside a root of the tests, which cannot make the namespaces the jobs
    # need, the host runs them.
    if [ $in_root = yes ]; then
      step debian-jobs said "$me: not needed: this is a root of the tests', whose host runs Debian's jobs" 10
      continue
    fi
    step debian-jobs debian_jobs
    nested "$jobs_out" ;;
  ownership)
    # Every file that the run left in the checkout is the user's, the roots'
    # included, so that a plain rm -rf build works.
    # shellcheck disable=SC2317 # step runs it
    owned_by_user() {
      strays=$(find "$top/build" ! -user "$(id -u)" 2>/dev/null | head -n 5)
      [ -z "$strays" ] || { printf 'not owned by %s:\n%s\n' "$(id -un)" "$strays"; return 1; }
      echo "every file in build/ is owned by $(id -un)"
    }
    step ownership owned_by_user ;;
  esac
done

echo
# shellcheck disable=SC1091 # the running system's own
echo "Summary of $top ($(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME"), $(id -un)):"
awk 'BEGIN { FS = "\t"; printf "%-30s %-11s %6s %6s %8s\n", "step", "result", "passed", "failed", "time" }
  {
    name = sprintf("%" (2 * $1) "s%s", "", $2)
    printf "%-30s %-11s %6d %6d %4dm%02ds%s\n", name, $3, $4, $5, $6 / 60, $6 % 60, $7 == "" ? "" : "  " $7
    if ($1 == 0) { passed += $4; failed += $5 }
  }
  END { printf "%d passed, %d failed\n", passed, failed }' "$summary"
exit $failed
