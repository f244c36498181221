#!/bin/sh
# Builds eglprobe and runs every test, each build in its own folder under build/.
# Install what they need first: scripts/install-deps.sh
# Every build runs even when one before it failed; a summary ends the run, and
# the status is 1 if any build failed. Each build's output is also kept in
# build/logs/BUILD.log. Everything the run writes stays under build/: its
# temporary files and caches too.
set -u
cd "$(dirname "$0")/.." || exit 1
top=$(pwd)

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

logs=$top/build/logs
rm -rf "$logs" "$top/build/tmp"
mkdir -p "$logs" "$top/build/tmp" "$top/build/cache"
# For tools that leave files in /tmp (lintian, MinGW's dlltool) or caches in
# the home folder.
export TMPDIR="$top/build/tmp" XDG_CACHE_HOME="$top/build/cache"

# Stopped with INT or TERM, the run ends everything it started: its process
# group (the Debian 13 step passes KILL on into its namespaces).
trap 'trap "" INT TERM HUP; kill -TERM 0 2>/dev/null; wait; exit 130' INT TERM HUP

summary=""
failed=0
# step NAME COMMAND...: runs one build, its output to the terminal and its log,
# and adds its line to the summary: its verdict, the tests that passed and
# failed (CTest's counts, added up), and its time.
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
  passed_failed=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" |
    awk '{ failed += $1; total += $2 } END { printf "%d %d", total - failed, failed }')
  case $code in
  0) verdict=passed ;;
  10) verdict="not needed" ;;
  11) verdict="not run" ;;
  *) verdict=failed; failed=1 ;;
  esac
  summary="$summary$(printf '%-26s %-11s %6s %6s %4dm%02ds' "$name" "$verdict" "${passed_failed%% *}" "${passed_failed##* }" $((seconds / 60)) $((seconds % 60)))
"
}

# Linux release build with warnings as errors: the table against the stand-in, the
# real EGL, linkage and hardening, the .deb, the manual page and the linters.
step ci cmake --workflow --preset ci

# The whole suite again on Debian 13, in a root file system under build/ with
# a copy of these sources (not needed on Debian 13 itself); there the .deb
# that the ci build just made is installed with apt-get, run, and removed.
deb=$(find "$top/build/ci/tests/package" -maxdepth 1 -name 'eglprobe_*.deb' 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  step debian13 scripts/test-debian13.sh --deb "$deb"
else
  echo "test.sh: the ci build made no .deb: the Debian 13 run leaves its installed tests out" >&2
  step debian13 scripts/test-debian13.sh
fi

# Every other Linux architecture, one ci-linux-* workflow preset each (32-bit
# x86, and the rest under qemu), each against its own Mesa: the table, the real
# EGL, linkage and hardening, its .deb. Where Debian's archive could not give
# an architecture its packages, install-deps.sh said why in one line, and its
# build is not run; its Debian name comes from the multiarch folder that its
# toolchain names.
# shellcheck disable=SC2317 # step runs it
cross_build() {
  triplet=$(sed -n 's/^set(CMAKE_LIBRARY_ARCHITECTURE \([^)]*\))$/\1/p' "cmake/toolchains/linux-${1#ci-linux-}.cmake")
  arch=$(dpkg-architecture -qDEB_HOST_ARCH -t"$triplet" 2>/dev/null) ||
    { echo "test.sh: no Debian architecture for $1's toolchain (multiarch folder '$triplet')"; return 1; }
  scripts/install-deps.sh --check "$arch" || return
  cmake --workflow --preset "$1"
}
for preset in $(cmake --list-presets=workflow | sed -n 's/^ *"\(ci-linux-[^"]*\)".*/\1/p'); do
  step "$preset" cross_build "$preset"
done

# The 64-bit Windows cross builds, MinGW-w64's and the MSVC dialect's (clang-cl
# against Wine's SDK): the table under Wine, the imports, the version resource,
# the .zip, and eglprobe.exe against Mesa's and ANGLE's real libEGL.dll.
step ci-windows-x64 cmake --workflow --preset ci-windows-x64
step ci-windows-x64-clang-cl cmake --workflow --preset ci-windows-x64-clang-cl

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole table.
step sanitize cmake --workflow --preset sanitize

# Every file that the run left in the checkout is the user's, the Debian 13
# root's included, so that a plain rm -rf build works.
# shellcheck disable=SC2317 # step runs it
owned_by_user() {
  strays=$(find "$top/build" ! -user "$(id -u)" 2>/dev/null | head -n 5)
  [ -z "$strays" ] || { printf 'not owned by %s:\n%s\n' "$(id -un)" "$strays"; return 1; }
  echo "every file in build/ is owned by $(id -un)"
}
step ownership owned_by_user

echo
# shellcheck disable=SC1091 # the running system's own
echo "Summary of $top ($(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME"), $(id -un)):"
printf '%-26s %-11s %6s %6s %8s\n' build result passed failed time
printf '%s' "$summary"
# The plain closing line of the whole run.
printf '%s' "$summary" | awk '{ passed += $(NF - 2); failed += $(NF - 1) } END { printf "%d passed, %d failed\n", passed, failed }'
exit $failed
