#!/bin/sh
# Runs one of Debian's own jobs on the source package, as Debian's build
# machines and its CI pipeline for packages run them: sbuild in a fresh root
# (unshare mode) with the build-time tests, natively or, with --host, for
# another architecture with the tests under qemu; that release's lintian on
# the .dsc, the .changes and the .deb; blhc on the build log; what the .deb
# holds; autopkgtest (debian/tests) with its unshare backend; piuparts; and
# one more build with nocheck, whose .deb must be the same, byte for byte.
# Which jobs run on which build, and in what order, is the run's
# (tests/run/CMakeLists.txt).
#
# Everything lives in OUT (build/debian-jobs unless --out): roots/ the root
# tarballs, made once with mmdebstrap and reused; source/ the source package;
# ROOT-ARCH/ each build's sbuild output with its .build log, lintian.log,
# blhc.log, autopkgtest/ and piuparts.log; tmp/ the scratch folders of the
# jobs running.
# shellcheck disable=SC2317 # the jobs' functions run through the dispatch at the end
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
# shellcheck source=lib.sh
. scripts/lib.sh
me=test-debian-jobs.sh
all_releases="debian11 debian12 debian13 unstable"
native=$(dpkg --print-architecture)

help() {
  cat <<USAGE
usage: $me [--out OUT] root ROOT VARIANT
       $me [--out OUT] JOB ROOT ARCH
       $me --help
root makes OUT/roots/ROOT-VARIANT.tar (buildd; minbase for piuparts;
testbed-ARCH, minbase of another architecture for autopkgtest),
once. A JOB runs on the source package in OUT/source (made by
scripts/source-package.sh OUT/source), for ARCH, in ROOT: a release,
$all_releases, or RELEASE-nosecurity, that release without
its security suite:
  sbuild       the build, from the .dsc, with its tests, into OUT/ROOT-ARCH
  lintian      that release's lintian on what sbuild made (it runs it)
  blhc         blhc --all on sbuild's log
  package      what the .deb and its -dbgsym hold
  autopkgtest  debian/tests on the .deb, in a testbed of ROOT
  piuparts     install, remove and purge in a minimal ROOT (real root only)
  nocheck      sbuild again with nocheck: the same .deb, byte for byte
The jobs but sbuild run on what its last run made. A job that passed says
"up to date" and is not run again while what it ran on is the same (its
stamp OUT/ROOT-ARCH/JOB.passed: remove it to run the job again). OUT is
build/debian-jobs.
Exit status: 0 passed, 77 not run (its last "not run: " line says why), 1
failed, 2 usage, 127 a tool missing.
USAGE
}
bad_usage() {
  help >&2
  exit 2
}
out=$top/build/debian-jobs
case ${1:-} in
--help | -h) [ $# -eq 1 ] || bad_usage; help; exit 0 ;;
esac
take_options out "$@"
shift "$taken"
command=${1:-}
case "$#:$command" in
3:root) root=$2 variant=$3; case $variant in buildd | minbase | testbed-[a-z0-9]*) ;; *) bad_usage ;; esac ;;
3:sbuild | 3:lintian | 3:blhc | 3:package | 3:autopkgtest | 3:piuparts | 3:nocheck) root=$2 arch=$3 ;;
*) bad_usage ;;
esac
case " $all_releases " in *" $(root_release "$root") "*) ;; *) bad_usage ;; esac
case $root in *-nosecurity | "$(root_release "$root")") ;; *) bad_usage ;; esac
for tool in sbuild:sbuild autopkgtest:autopkgtest mmdebstrap:mmdebstrap blhc:blhc newuidmap:uidmap \
  piuparts:piuparts; do
  need "${tool%%:*}" "${tool#*:}"
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL

# sbuild and autopkgtest enter a user namespace even as root, which maps the
# subordinate ids of the first line for the user in /etc/subuid and
# /etc/subgid (scripts/install-deps.sh gives root one).
# Those ids, START:COUNT, which emulated maps as well.
subordinate() { grep -m 1 -E "^($(id -un)|$(id -u)):" "$1" 2>/dev/null | cut -d : -f 2,3; }
ids=$(subordinate /etc/subuid) gids=$(subordinate /etc/subgid)
case $ids in
'') echo "$me: $(id -un) has no subordinate ids in /etc/subuid, which sbuild and autopkgtest need" \
  "(scripts/install-deps.sh debian gives root a line)" >&2; exit 1 ;;
esac

# This run's scratch folder, in OUT, which the namespace's root (a subordinate
# id, for a user) can enter: the run's own temporary folder is the user's
# alone. What the tools leave in it may be owned by ids of the namespace: it
# goes at the end, through one.
mkdir -p "$out/roots" "$out/tmp"
chmod 755 "$out/tmp"
scratch=$(mktemp -d "$out/tmp/$command.XXXXXX")
chmod 755 "$scratch"
# The tools unpack their roots in WORK: in memory where this run is root's and
# the machine has 2 GiB free for each core it may use (as many jobs may run at
# once), a tmpfs of the job's own that goes with it (in_work); else on disk.
# A root unpacked in memory is made, used and removed in a fifth less time.
work=$scratch/work
mkdir -m 755 "$work"
memory=no
if [ "$(id -u)" -eq 0 ] &&
  [ "$(awk '$1 == "MemAvailable:" { print int($2 / 1048576) }' /proc/meminfo)" -ge $((2 * $(nproc))) ]; then
  memory=yes
fi
cleanup() {
  if [ "$(id -u)" -eq 0 ]; then
    rm -rf --one-file-system "$scratch"
  else
    unshare --map-auto --map-root-user rm -rf --one-file-system "$scratch"
  fi
}
trap cleanup EXIT
# Stopped, the job ends (and so cleans up) once what it runs has ended:
# stoppable below.
trap 'exit 130' INT TERM HUP

# make_root ROOT VARIANT: OUT/roots/ROOT-VARIANT.tar, made once (as .tar.gz
# for piuparts' minbase, which piuparts unpacks with gzip). sid's Release file
# has expired on this archive, so its root's apt does not check. A build root
# has apt-utils, whose solver sbuild --host uses: without it sbuild copies in
# the host's, linked against the host's libapt-pkg.
root_of() {
  case $2 in
  minbase) echo "$out/roots/$1-$2.tar.gz" ;;
  *) echo "$out/roots/$1-$2.tar" ;;
  esac
}
make_root() {
  tarball=$(root_of "$1" "$2")
  new=$out/roots/new-${tarball##*/}
  root=$1 variant=$2
  case $variant in
  testbed-*)
    # Another architecture's testbed, made under its emulator: minbase, as
    # autopkgtest's unshare backend wants, without the check that would want
    # arch-test (the emulator is registered, or emulated fails).
    testbed_arch=${variant#testbed-}
    set -- --variant=minbase --arch="$testbed_arch" --skip=check/qemu ;;
  *) set -- --variant="$variant" ;;
  esac
  set -- "$@" --dpkgopt=force-unsafe-io --skip=output/dev
  [ "$variant" != buildd ] || set -- "$@" --include=apt-utils
  [ "$root" != unstable ] || set -- "$@" --aptopt='Acquire::Check-Valid-Until "false"'
  set -- "$@" "$(codename "$(root_release "$root")")" "$new"
  read_archives
  for suite in $(root_suites "$root"); do
    entry=$(archive_entry "$suite") || return 1
    set -- "$@" "$entry"
  done
  # Made once, and again where the way it is made (but for where) has changed.
  made_of=$(printf '%s\n' "$@" | grep -vxF -e "$new")
  [ ! -s "$tarball" ] || [ "$(cat "$tarball.made" 2>/dev/null)" != "$made_of" ] || return 0
  # dpkg in the root does not sync each file (--dpkgopt), as on Debian's
  # build machines: a root lives for one job. mmdebstrap's scratch folder is
  # the job's, which the namespace's root (a subordinate id, for a user) can
  # enter: the run's own temporary folder is the user's alone.
  case $variant in
  testbed-*)
    # As the namespace's root, mmdebstrap makes no user namespace of its own:
    # one of its own, where the ids it maps are.
    TMPDIR=$work emulated "$testbed_arch" unshare --map-auto --map-root-user --mount -- \
      mmdebstrap --quiet --mode=unshare "$@" || { rm -f "$new"; return 1; } ;;
  *) TMPDIR=$work in_work mmdebstrap --quiet --mode=unshare "$@" || { rm -f "$new"; return 1; } ;;
  esac
  mv "$new" "$tarball"
  echo "$made_of" >"$tarball.made"
}

# stoppable COMMAND...: COMMAND, an unshare with a PID namespace of its own
# (--pid --fork --kill-child), in the background, so that INT, TERM and HUP
# reach this script at once: they end it with KILL, which takes every
# process in that namespace with it, those of the tools' own namespaces
# inside too (an autopkgtest testbed's, which TERM leaves running), and the
# script exits, removing the scratch folder. The namespace's first process
# is a shell that waits for the tool, not the tool itself, which would not
# reap the orphans it inherits.
stoppable() {
  "$@" &
  child=$!
  trap 'kill -KILL $child 2>/dev/null; wait $child 2>/dev/null; exit 130' INT TERM HUP
  inside=0
  wait $child || inside=$?
  trap 'exit 130' INT TERM HUP
  return $inside
}

# in_work COMMAND...: COMMAND in private mount and PID namespaces of its own
# (as root), where WORK is in memory, if it goes there; stoppable. A user's
# runs as it is.
in_work() {
  if [ "$(id -u)" -ne 0 ]; then
    "$@"
    return
  fi
  # shellcheck disable=SC2016 # expanded inside the namespace
  stoppable unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- sh -euc '
    [ "$1" = no ] || mount -t tmpfs -o mode=755 eglprobe-work "$2"
    shift 2
    "$@"' sh "$memory" "$work" "$@"
}

# emulated ARCH COMMAND...: COMMAND in a user namespace of its own where the
# kernel runs ARCH's programs under qemu-user (its binfmt_misc, which this
# kernel gives each user namespace that mounts one, and which the namespaces
# inside it inherit): so that another architecture's root runs its own
# programs, and the machine's binfmt entries are never touched. The emulator
# is qemu-user-static's, as debian/architectures names it, from Debian's
# archive by apt-get download into OUT/emulators, once, and registered as
# Debian's binfmt.d file has it, opened at once (F), so that it need not be
# in the root. An architecture that this machine runs itself has no such
# file. The namespace maps root and the user's subordinate ids to themselves,
# so that the namespaces of mmdebstrap and autopkgtest inside it can map them
# again; WORK is in memory there too, if it goes there; and it is stoppable,
# in a PID namespace of its own.
emulated() {
  emulator=$(architectures "$top" | awk -v arch="$1" '$1 == arch { print $3 }')
  shift
  [ -n "$emulator" ] || { echo "debian/architectures names no emulator for that architecture"; return 1; }
  emulators=$out/emulators
  (
    flock 9
    [ ! -d "$emulators/usr/bin" ] || exit 0
    rm -rf "$emulators.new"
    mkdir -p "$emulators.new"
    cd "$emulators.new" && apt-get download qemu-user-static >download.log 2>&1 ||
      { cat download.log; echo "apt-get download qemu-user-static failed"; exit 1; }
    dpkg-deb -x qemu-user-static_*.deb . || exit 1
    # Only the emulators that debian/architectures names, and their binfmt.d
    # files, are kept: the package holds some forty.
    keep=$(architectures "$top" | awk '{ print $3 "-static" }')
    for file in usr/bin/*; do
      echo "$keep" | grep -qxF -e "${file##*/}" || rm -f "$file"
    done
    rm -rf usr/share qemu-user-static_*.deb
    cd .. && rm -rf "$emulators" && mv "$emulators.new" "$emulators"
  ) 9>"$out/emulators.lock" || return 1
  # shellcheck disable=SC2016 # expanded inside the namespace
  stoppable unshare --user --map-root-user --map-users="${ids%:*},${ids%:*},${ids#*:}" \
    --map-groups="${gids%:*},${gids%:*},${gids#*:}" --mount --pid --fork --kill-child --mount-proc -- sh -euc '
    [ "$3" = no ] || mount -t tmpfs -o mode=755 eglprobe-work "$4"
    conf=$1/usr/lib/binfmt.d/$2.conf
    if [ -f "$conf" ]; then
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
      printf "%s:%s:PF" "$(cut -d : -f 1-6 "$conf")" "$1/usr/bin/$2-static" >/proc/sys/fs/binfmt_misc/register
      grep -qx enabled "/proc/sys/fs/binfmt_misc/$2"
    fi
    shift 4
    "$@"' sh "$emulators" "$emulator" "$memory" "$work" "$@"
}

# not_run_if_unavailable RELEASE LOG: where apt could not give unstable's
# packages (in a transition), the job says "not run" with apt's line, status
# 77. On a stable release the archive does not change so: there it fails.
not_run_if_unavailable() {
  [ "$1" = unstable ] || return 1
  line=$(grep -m 1 -E ' Depends: .* but .* (is not going to be installed|is not installable|is to be installed)|has no installation candidate|^E: Unable to correct problems' "$2" || :)
  [ -n "$line" ] || return 1
  echo "not run: apt cannot give unstable's packages now: $(echo "$line" | sed 's/^ *//')"
}

# sbuild's configuration: its unpacked roots in WORK, not the system's
# temporary folder; no piuparts or autopkgtest of its own (they are jobs of their
# own here). lintian runs in the build's root: that release's lintian.
config=$scratch/sbuild.conf
cat >"$config" <<EOF
\$unshare_tmpdir_template = '$work/sbuild.XXXXXXXXXX';
\$run_lintian = 1;
\$lintian_opts = ['--pedantic'];
\$run_piuparts = 0;
\$run_autopkgtest = 0;
\$apt_update = 1;
\$apt_distupgrade = 1;
1;
EOF
export SBUILD_CONFIG="$config"

# find_dsc: $dsc, the source package's .dsc in OUT/source, which the
# dispatch at the end finds for every job but root.
find_dsc() {
  set -- "$out"/source/eglprobe_*.dsc
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "no one .dsc in $out/source (scripts/source-package.sh $out/source makes it)"
    return 1
  fi
  dsc=$1
}

# A job that passed is not run again while what it ran on is the same, as
# make leaves a target that is newer than what it is made from: fresh STAMP
# INPUT... says so where STAMP, OUT/ROOT-ARCH/JOB.passed, holds the key of
# what it passed on: the job, the source package, each INPUT (a root's tarball,
# by how and when it was made, or the build's own STAMP), the scripts and
# checks it runs, debian/architectures and the host's tools. Else it keeps the
# key, which the dispatch at the end writes to STAMP once the job has passed.
# Removing the file, or the folder, runs the job again.
stamp='' key=''
fresh() {
  stamp=$1
  shift
  key=$(
    echo "$command $root $arch"
    cat "$dsc"
    for input in "$@"; do
      case $input in
      *.passed) cat "$input" 2>/dev/null || echo "$input: none" ;;
      *) cat "$input.made"; stat -c '%s %Y' "$input" ;;
      esac
    done
    cat scripts/* tests/checks/* tests/tools/* debian/architectures
    dpkg-query -W sbuild autopkgtest piuparts mmdebstrap blhc
  )
  key=$(printf '%s\n' "$key" | sha256sum | cut -d ' ' -f 1)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] || return 1
  echo "up to date: passed before on the same source package, roots, scripts and tools ($stamp)"
}

# build ROOT ARCH [nocheck]: sbuild from the .dsc in a fresh root ROOT, for
# ARCH, its output and .build log in OUT/ROOT-ARCH: natively the source and
# the binaries; across, with --host, the binaries, and the build-time tests on
# (the cross profile alone, and DEB_BUILD_OPTIONS set, even empty, keep sbuild
# from adding nocheck), under the emulator debian/rules names. A build whose
# compiler or linker warned fails, as the suite's own builds do with warnings
# as errors.
build() {
  root=$1 arch=$2 mode=${3:-}
  folder=$out/$root-$arch
  [ "$mode" != nocheck ] || folder=$folder-nocheck
  make_root "$root" buildd
  if [ "$mode" = nocheck ]; then
    fresh "$folder/nocheck.passed" "$(root_of "$root" buildd)" "$out/$root-$arch/sbuild.passed" && return 0
  else
    fresh "$folder/sbuild.passed" "$(root_of "$root" buildd)" && return 0
  fi
  rm -rf "$folder"
  mkdir -p "$folder"
  # The .changes names the release by its codename, and unstable so, as the
  # changelog does.
  dist=$(codename "$(root_release "$root")")
  [ "$root" != unstable ] || dist=unstable
  set -- --chroot-mode=unshare --chroot="$(root_of "$root" buildd)" --dist="$dist" \
    --arch-any --no-arch-all --build-dir="$folder" --nolog "$dsc"
  if [ "$arch" = "$native" ]; then
    set -- --source "$@"
  else
    set -- --no-source --host="$arch" --profiles=cross "$@"
  fi
  build_options=
  if [ "$mode" = nocheck ]; then
    set -- --profiles=nocheck "$@"
    build_options=nocheck
  fi
  # sbuild --nolog writes the log to standard output: it goes to the .build
  # file, as sbuild's own log would.
  code=0
  (cd "$folder" && DEB_BUILD_OPTIONS=$build_options in_work sbuild "$@") >"$folder/eglprobe.build" 2>&1 || code=$?
  tail -n 40 "$folder/eglprobe.build"
  [ "$code" -eq 0 ] || { not_run_if_unavailable "$root" "$folder/eglprobe.build" >"$folder/not-run" && { cat "$folder/not-run"; return 77; }; echo "sbuild failed: $folder/eglprobe.build"; return 1; }
  changes=$(find "$folder" -maxdepth 1 -name "eglprobe_*_$arch.changes" | head -n 1)
  [ -n "$changes" ] || { echo "sbuild made no .changes for $arch in $folder"; return 1; }
  if grep -E '^[^ :]+:[0-9]+(:[0-9]+)?: warning: |^/usr/bin/[^ ]*ld[^ ]*: warning: ' "$folder/eglprobe.build"; then
    echo "the compiler or the linker warned (above)"
    return 1
  fi
  # The build-time tests ran, where the release's CMake can run them, and
  # with nocheck they did not.
  tests=$(grep -E '^[0-9]+% tests passed' "$folder/eglprobe.build" || :)
  if [ "$mode" = nocheck ]; then
    [ -z "$tests" ] || { echo "built with nocheck, the package's build ran its tests: $tests"; return 1; }
    echo "nocheck: no build-time tests ran"
  else
    # Debian 11's CMake (3.18) is the one that cannot run them.
    if [ -z "$tests" ]; then
      [ "$root" = debian11 ] || { echo "the package's build ran no build-time tests"; return 1; }
      tests=$(grep -m 1 "tests need CMake" "$folder/eglprobe.build" || echo none)
    fi
    echo "build-time tests: $tests"
  fi
}

# lintian, the release's own, which sbuild ran in the build's root on the
# .changes, listing the .dsc and the .deb files (so that the source's
# overrides apply), with --pedantic: every tag fails but those an override
# explains, and those that only say that the package is unstable's (a
# .changes has no overrides, and an override of a tag that a release's lintian
# does not know is unused elsewhere):
# - built for another release, the .changes names that release, where the
#   changelog names unstable;
# - Debian 11's and 12's lintian ask for a Rules-Requires-Root field, which
#   dpkg 1.22.13 defaults to no and later lintian calls redundant (as
#   tests/checks/check-deb.sh has it).
lintian_job() {
  folder=$out/$1-$2
  fresh "$folder/lintian.passed" "$folder/sbuild.passed" && return 0
  log=$folder/eglprobe.build
  [ -f "$log" ] || { echo "no build log of sbuild's: $log"; return 1; }
  # What lintian said, from sbuild's line before its run to the next section.
  sed -n '/^Running lintian\.\.\.$/,/^+-----/p' "$log" | sed '$d' >"$folder/lintian.log"
  cat "$folder/lintian.log"
  grep -q '^Running lintian' "$folder/lintian.log" || { echo "lintian did not run"; return 1; }
  ! grep -q '^E: Lintian run failed (runtime error)' "$folder/lintian.log" ||
    grep -q '^[EWIP]: eglprobe' "$folder/lintian.log" || { echo "lintian failed to run"; return 1; }
  expected='^$'
  [ "$1" = unstable ] ||
    expected="^W: eglprobe: changelog-distribution-does-not-match-changes-file unstable != $(codename "$(root_release "$1")") |^W: eglprobe changes: distribution-and-changes-mismatch $(codename "$(root_release "$1")") unstable$"
  case $(root_release "$1") in
  debian11 | debian12) expected="$expected|^P: eglprobe source: silent-on-rules-requiring-root( |$)" ;;
  esac
  if grep -E '^[EWIP]: eglprobe[ :]' "$folder/lintian.log" | grep -Ev "$expected"; then
    echo "lintian found the tags above"
    return 1
  fi
  echo "lintian --pedantic: no tag"
}

blhc_job() {
  folder=$out/$1-$2
  fresh "$folder/blhc.passed" "$folder/sbuild.passed" && return 0
  # Every compiler and linker line of the log with Debian's flags, hardened in
  # full (bindnow and PIE too).
  blhc --all "$folder/eglprobe.build" >"$folder/blhc.log" 2>&1 || { cat "$folder/blhc.log"; return 1; }
  cat "$folder/blhc.log"
  [ ! -s "$folder/blhc.log" ] || { echo "blhc said the above"; return 1; }
  echo "blhc --all: quiet"
}

# package: what sbuild's .deb and its -dbgsym hold, as the suite's package.deb
# checks the one it builds: fields, files and modes, linkage and imports, the
# five globals (in the -dbgsym's symbols), the hardening the binary shows
# (blhc checks the flags), stripping and the build ID.
package_job() {
  fresh "$out/$1-$2/package.passed" "$out/$1-$2/sbuild.passed" && return 0
  sh tests/checks/check-deb.sh debs --source "$top" --packages "$out/$1-$2" --arch "$2" \
    --installed-files "$installed_files" --def cmake/libEGL.def --fortified __printf_chk --license LICENSE &&
    echo "the .deb and its -dbgsym: no finding"
}
# What cmake --install puts below its prefix on Linux (tests/shared.cmake's
# list), and so what the .deb holds.
installed_files=bin/eglprobe,share/man/man1/eglprobe.1,share/doc/eglprobe/README.md,share/doc/eglprobe/copyright,share/doc/eglprobe/changelog

# autopkgtest: debian/tests on the .changes that sbuild made (its .dsc and
# .deb files), in a fresh testbed of the release by autopkgtest's unshare
# backend, its packages upgraded first (-U).
autopkgtest_job() {
  root=$1 arch=$2 folder=$out/$1-$2
  changes=$(find "$folder" -maxdepth 1 -name "eglprobe_*_$2.changes" | head -n 1)
  [ -n "$changes" ] || { echo "no .changes of sbuild's in $folder"; return 1; }
  code=0
  if [ "$arch" = "$native" ]; then
    make_root "$root" buildd
    fresh "$folder/autopkgtest.passed" "$(root_of "$root" buildd)" "$folder/sbuild.passed" && return 0
    rm -rf "$folder/autopkgtest"
    in_work autopkgtest -U --output-dir="$folder/autopkgtest" "$changes" -- \
      unshare --tarball="$(root_of "$root" buildd)" --prefix="$work/autopkgtest." || code=$?
  else
    # Another architecture's .deb, in a testbed of its own architecture under
    # its emulator, with the .dsc for debian/tests (a build with --host makes
    # none).
    make_root "$root" "testbed-$arch" || return 1
    fresh "$folder/autopkgtest.passed" "$(root_of "$root" "testbed-$arch")" "$folder/sbuild.passed" && return 0
    rm -rf "$folder/autopkgtest"
    deb=$(find "$folder" -maxdepth 1 -name "eglprobe_*_$arch.deb" | head -n 1)
    emulated "$arch" autopkgtest -U --output-dir="$folder/autopkgtest" "$deb" "$dsc" -- \
      unshare --arch="$arch" --release="$(codename "$(root_release "$root")")" \
      --tarball="$(root_of "$root" "testbed-$arch")" --prefix="$work/autopkgtest." || code=$?
  fi
  [ -f "$folder/autopkgtest/summary" ] || { echo "autopkgtest gave no summary (status $code)"; return 1; }
  cat "$folder/autopkgtest/summary"
  case $code in
  0) ;;
  *) not_run_if_unavailable "$root" "$folder/autopkgtest/log" && return 77
    echo "autopkgtest: status $code"
    return 1 ;;
  esac
  # Never a pass with no test run.
  grep -q ' PASS' "$folder/autopkgtest/summary" || { echo "autopkgtest ran no test"; return 1; }
}

# piuparts: the .deb installed into a minimal system, removed and purged,
# with nothing left behind, but debconf's own scratch folder, which Debian 13's
# debconf leaves after installing the dependencies, whatever the package. It needs real root, and mounts inside the root it
# unpacks: in a private mount namespace of its own.
piuparts_job() {
  root=$1 folder=$out/$1-$2
  if [ "$(id -u)" -ne 0 ]; then
    echo "not run: piuparts needs real root, and this run is $(id -un)'s"
    return 77
  fi
  deb=$(find "$folder" -maxdepth 1 -name "eglprobe_*_$2.deb" | head -n 1)
  [ -n "$deb" ] || { echo "no .deb of sbuild's in $folder"; return 1; }
  make_root "$root" minbase
  fresh "$folder/piuparts.passed" "$(root_of "$root" minbase)" "$folder/sbuild.passed" && return 0
  suite=$(codename "$root")
  read_archives
  mirror=$(archive_uri "$suite") || return 1
  set -- --basetgz="$(root_of "$root" minbase)" --distribution="$suite" \
    --mirror="$mirror main" --tmpdir="$work" --log-file="$folder/piuparts.log" --warn-on-debsums-errors \
    --ignore=/var/cache/debconf/tmp.ci/
  for suite in $(release_suites "$root" | cut -s -d ' ' -f 2-); do
    entry=$(archive_entry "$suite") || return 1
    set -- "$@" --extra-repo="$entry"
  done
  rm -f "$folder/piuparts.log"
  in_work piuparts "$@" "$deb" >/dev/null 2>&1 || {
    tail -n 60 "$folder/piuparts.log"
    return 1
  }
  tail -n 3 "$folder/piuparts.log"
}

# nocheck: unstable once more with DEB_BUILD_OPTIONS=nocheck and the nocheck
# profile; its .deb must be the one the build with its tests made.
nocheck_job() {
  build unstable "$native" nocheck || return $?
  with_tests=$out/unstable-$native
  for deb in "$with_tests"/eglprobe*.deb; do
    [ -f "$deb" ] || { echo "no .deb in $with_tests"; return 1; }
    other=$with_tests-nocheck/${deb##*/}
    cmp "$deb" "$other" || { echo "$other differs from $deb"; return 1; }
    echo "byte-identical: ${deb##*/}"
  done
}

code=0
[ "$command" = root ] || find_dsc || exit 1
case $command in
root) make_root "$root" "$variant" ;;
sbuild) build "$root" "$arch" || code=$? ;;
*)
  # What sbuild made, and where it could not run, neither can this job.
  folder=$out/$root-$arch
  if [ -f "$folder/not-run" ]; then
    echo "not run: no build ($(sed 's/^not run: //' "$folder/not-run"))"
    exit 77
  fi
  "${command}_job" "$root" "$arch" || code=$? ;;
esac
[ "$code" -ne 0 ] || [ -z "$stamp" ] || echo "$key" >"$stamp"
exit "$code"
