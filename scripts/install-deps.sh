#!/bin/sh
# Installs on Debian 12 or 13, from Debian's archive, what eglprobe's builds
# and their tests need, as debian/control lists it: apt-get build-dep with each
# set's build profiles (and -a for an architecture's cross build).
set -eu
cd "$(dirname "$0")/.."
# need, missing and usage's status (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh
me=install-deps.sh

help() {
  cat <<EOF
usage: $me [SET...]        installs the sets (all, with none)
       $me --check SET...  installs nothing: one line a set,
                                       installed or not
       $me --help
SET is one of
  probe    to build the probe with CMake and run it on Mesa's software renderer
  linux    to build and test the native Linux build (the ci preset)
  windows  to build and test the Windows builds under Wine
  roots    to make the root file systems of other Debian releases
  debian   to run Debian's jobs on the source package (sbuild, autopkgtest...)
  ARCH     to build and test one architecture's cross build, by its Debian name:
           $(cross_archs | paste -s -d ' ')
  all      all of these, every ARCH that apt can install here, and source
           entries for Debian's archive (the Windows tests build Mesa from them)
For each ARCH, apt's own solver decides, in a simulated install of its set
beside what is installed already: where it cannot, or the archive fails to
serve the files, the ARCH is left out with apt's first line of why, and its
build is "not run" (a failed fetch's line is kept in build/install-deps/ for
--check). --check exits 0 when every set is installed, 11 when the rest are
ARCHs that apt cannot install here, and 1 otherwise. Needs root, or sudo, only
to install. One run at a time: another waits up to INSTALL_DEPS_LOCK_TIMEOUT
seconds (900) for it, and for apt and dpkg.
EOF
}
bad_usage() {
  help >&2
  exit 2
}

# The architectures of the cross builds: those that debian/control names a
# cross compiler for.
cross_archs() {
  sed -n 's/^ crossbuild-essential-\([a-z0-9]*\):native \[\1\] <cross>,$/\1/p' debian/control
}
is_arch() { cross_archs | grep -qxF -e "$1"; }

mode=install
case ${1:-} in
--help | -h) help; exit 0 ;;
--check) mode=check; shift ;;
--) shift ;;
esac
[ "${1:-}" != -- ] || shift
for set in "$@"; do
  case $set in
  probe | linux | windows | roots | debian | all) ;;
  *) is_arch "$set" || { echo "$me: no such set: '$set'" >&2; bad_usage; } ;;
  esac
done
[ $mode = install ] || [ $# -gt 0 ] || bad_usage
[ $# -gt 0 ] || set -- all
# all is the others together, the largest first, its architectures last: each
# is judged beside everything else.
sets=
for set in "$@"; do
  if [ "$set" = all ]; then
    set="windows roots debian linux probe $(cross_archs | paste -s -d ' ')"
  fi
  for one in $set; do
    case " $sets " in *" $one "*) ;; *) sets="${sets:+$sets }$one" ;; esac
  done
done
sources_wanted=no
case " $* " in *" all "*) sources_wanted=yes ;; esac

timeout=${INSTALL_DEPS_LOCK_TIMEOUT:-900}
case $timeout in
'' | *[!0-9]*) echo "$me: INSTALL_DEPS_LOCK_TIMEOUT must be a number of seconds" >&2; exit 2 ;;
esac

# One run at a time, on this machine, whichever checkout it is of: the lock is
# held on dpkg's own folder, whose architectures and packages a run changes
# (dpkg and apt lock files in it, never the folder). --check shares it.
exec 9</var/lib/dpkg
shared=
[ $mode = install ] || shared=-s
if ! flock -n $shared 9; then
  echo "$me: waiting up to $timeout s for another $me to finish" >&2
  flock -w "$timeout" $shared 9 || { echo "$me: another $me still runs after $timeout s" >&2; exit 1; }
fi

# What a set is, to apt-get build-dep and dpkg-checkbuilddeps: its profiles
# (doc/packaging.md). Every build's tests need the suite's tools.
profiles() {
  case $1 in
  probe) echo "-P nocheck,pkg.eglprobe.probe" ;;
  linux) echo "-P pkg.eglprobe.suite" ;;
  windows) echo "-P pkg.eglprobe.windows,pkg.eglprobe.suite" ;;
  roots) echo "-P nocheck,pkg.eglprobe.roots" ;;
  debian) echo "-P nocheck,pkg.eglprobe.debian" ;;
  *) echo "-a $1 -P cross,pkg.eglprobe.suite" ;;
  esac
}
# Two packages that debian/control cannot name: sudo, which reprotest varies
# the build's user with (Debian 12's is no Multi-Arch: foreign package and 13's
# is; dpkg lets a :native qualifier match only the one, and apt takes
# sudo:native for sudo-ldap, which provides sudo); and npm for
# ANGLE's DLLs, unless Node.js from elsewhere brought its own, which Debian's
# would replace.
named_here() {
  case $1 in
  probe | roots | debian) ;;
  windows) echo sudo; command -v npm >/dev/null || echo npm ;;
  *) echo sudo ;;
  esac
}

# missing SET: what of the set is not installed, as dpkg-checkbuilddeps says it
# (nothing when all is).
missing() {
  # shellcheck disable=SC2046 # the profile options, a word each
  out=$(LC_ALL=C dpkg-checkbuilddeps $(profiles "$1") debian/control 2>&1) ||
    printf '%s' "$out" | sed 's/^dpkg-checkbuilddeps: error: Unmet build dependencies: / /'
  for package in $(named_here "$1"); do
    dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || printf ' %s' "$package"
  done
}
# Debian source entries apt knows the archive of (their lists fetched).
debian_sources() {
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb-src'
}

# apt's judgement of an architecture, in a state of its own: its indexes,
# fetched into a temporary folder, beside this machine's installed packages;
# nothing of the machine's changes. verdict ARCH prints nothing where apt
# could install ARCH's set, else apt's first line of why not.
state=
private_apt() {
  apt-get -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o Dir::Cache::pkgcache=pkgcache.bin \
    -o Dir::Cache::srcpkgcache=srcpkgcache.bin -o Debug::NoLocking=1 \
    -o "APT::Architectures=$private_archs" -o Acquire::Languages=none \
    -o Acquire::IndexTargets::deb-src::Sources::DefaultEnabled=false -o "APT::Sandbox::User=$(id -un)" "$@"
}
fetch_private() {
  state=$(mktemp -d)
  trap 'rm -rf "$state"' EXIT
  # apt, as root, fetches into it as its own user (_apt).
  chmod 755 "$state"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/archives/partial"
  # The machine's own indexes to start from, so that only those it has not
  # fetched are downloaded.
  find /var/lib/apt/lists -maxdepth 1 -type f ! -name lock -exec cp --preserve=timestamps -t "$state/lists" {} +
  private_archs=$( { dpkg --print-architecture; dpkg --print-foreign-architectures; echo "$1" | tr ' ' '\n'; } |
    awk 'NF && !seen[$0]++' | paste -s -d ,)
  out=$(LC_ALL=C private_apt update 2>&1) || { printf '%s\n' "$out" >&2; echo "$me: apt-get update failed" >&2; exit 1; }
}
verdict() {
  # shellcheck disable=SC2046 # the profile options, a word each
  LC_ALL=C private_apt -s build-dep $(profiles "$1") ./ >"$state/verdict" 2>&1 && return 0
  line=$(sed -n '/^The following packages have unmet dependencies:$/{n;s/^ *//p;q}' "$state/verdict")
  [ -n "$line" ] || line=$(sed -n 's/^E: //p' "$state/verdict" | head -n 1)
  echo "${line:-apt-get build-dep -s failed}"
}

# The architectures whose packages apt could not fetch, when this checkout's
# install-deps.sh last tried, with apt's line: the one thing it keeps.
fetch_failures=build/install-deps/fetch-failures

if [ $mode = check ]; then
  need dpkg-checkbuilddeps dpkg-dev
  code=0 judged=''
  for set in $sets; do
    what=$(missing "$set")
    if [ -z "$what" ]; then
      echo "$set: installed"
    elif is_arch "$set"; then
      judged="$judged $set"
    else
      echo "$set: not installed:$what (scripts/install-deps.sh $set installs it)"
      code=1
    fi
  done
  [ -n "$judged" ] && fetch_private "$judged"
  for arch in $judged; do
    why=$(verdict "$arch")
    if [ -n "$why" ]; then
      why="apt cannot install its packages here: $why"
    elif [ -f "$fetch_failures" ]; then
      why=$(sed -n "s/^$arch: \(.\)/apt could not fetch its packages here, when $me last tried: \1/p" "$fetch_failures")
    fi
    if [ -z "$why" ]; then
      echo "$arch: not installed, and apt can install it here: scripts/install-deps.sh $arch"
      code=1
    else
      echo "$arch: not run: $why"
      [ $code -eq 1 ] || code=11
    fi
  done
  exit $code
fi

sudo=
as_root() {
  [ -z "$sudo" ] || return 0
  [ "$(id -u)" -ne 0 ] || return 0
  command -v sudo >/dev/null || { echo "$me: needs root or sudo (not installed) to install: $1" >&2; exit 1; }
  # sudo asks for a password on the terminal; with none, it could only fail later.
  if ! sudo -n true 2>/dev/null && ! true 2>/dev/null </dev/tty; then
    echo "$me: needs root, or sudo without a password (there is no terminal to ask for one), to install: $1" >&2
    exit 1
  fi
  sudo=sudo
}
# sudo resets the environment, so the frontend goes on its command line; apt
# waits as long for dpkg's locks.
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$timeout" "$@"
}

# dpkg-checkbuilddeps, which reads debian/control, comes first.
if ! command -v dpkg-checkbuilddeps >/dev/null; then
  as_root dpkg-dev
  apt_get update
  apt_get install -y --no-install-recommends dpkg-dev
fi

# What is not there yet: the sets' packages, and for all the source entries.
todo='' archs_todo=''
for set in $sets; do
  [ -n "$(missing "$set")" ] || continue
  if is_arch "$set"; then archs_todo="$archs_todo $set"; else todo="$todo $set"; fi
done
sources_todo=no
if [ $sources_wanted = yes ] && [ -z "$(debian_sources)" ]; then
  sources_todo=yes
fi
if [ -z "$todo$archs_todo" ] && [ $sources_todo = no ]; then
  echo "$me: everything for '$*' is installed already"
  exit 0
fi

install_set() {
  echo "$me: installing $1"
  # shellcheck disable=SC2046 # the profile options, a word each
  apt_get build-dep -y --no-install-recommends $(profiles "$1") ./
  # shellcheck disable=SC2046 # a word a package
  [ -z "$(missing "$1")" ] || apt_get install -y --no-install-recommends $(named_here "$1")
}

# Source entries mirroring the machine's own entries for Debian's archive (same
# addresses, suites and keys), unless it already has some.
enable_debian_sources() {
  out=/etc/apt/sources.list.d/eglprobe-debian-sources
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb' | LC_ALL=C sort -u |
    while IFS= read -r entry; do
      file=${entry%:*} n=${entry##*:}
      case $file in
      # deb822: entry n is the n-th stanza.
      *.sources)
        awk -v n="$n" 'BEGIN { RS = ""; ORS = "\n\n" }
          NR == n { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" |
          $sudo tee -a "$out.sources" >/dev/null ;;
      # One-line form: entry n is line n.
      *) sed -n "${n}s/^deb\([[:space:]]\)/deb-src\1/p" "$file" | $sudo tee -a "$out.list" >/dev/null ;;
      esac
    done
}

if [ -n "$todo" ] || [ $sources_todo = yes ]; then
  as_root "$todo${archs_todo:+ (and perhaps$archs_todo)}"
  [ $sources_todo = no ] || enable_debian_sources
  apt_get update
  # A set that an earlier one brought in whole is passed over.
  for set in $todo; do
    [ -z "$(missing "$set")" ] || install_set "$set"
  done
fi

# Each architecture apt's solver can install beside the rest, in turn; the
# others are left out. Multiarch takes one version of a Multi-Arch: same
# library for every architecture, so one installed earlier can keep a later one
# out: apt's line says so. Its packages are fetched first, into the private
# state: where the archive's pool lacks a file its index lists, apt fails to
# fetch it, nothing of the architecture is installed, and an architecture this
# run added goes again; apt's line is kept in $fetch_failures for --check.
[ -n "$archs_todo" ] || exit 0
fetch_private "$archs_todo"
mkdir -p "$(dirname "$fetch_failures")"
touch "$fetch_failures"
for arch in $archs_todo; do
  awk -v arch="$arch" '$1 != arch ":"' "$fetch_failures" >"$fetch_failures.new"
  mv "$fetch_failures.new" "$fetch_failures"
  why=$(verdict "$arch")
  if [ -n "$why" ]; then
    echo "$me: $arch is left out, as apt cannot install its packages here: $why"
    continue
  fi
  as_root "$arch"
  added=no
  if ! dpkg --print-foreign-architectures | grep -qxF -e "$arch"; then
    $sudo dpkg --add-architecture "$arch"
    added=yes
  fi
  apt_get update
  # shellcheck disable=SC2046 # the profile options, a word each
  if ! apt_get build-dep -y --no-install-recommends --download-only -o "Dir::Cache::Archives=$state/archives" \
    $(profiles "$arch") ./ >"$state/fetch" 2>&1; then
    why=$(sed -n 's/^E: //p' "$state/fetch" | head -n 1)
    echo "$me: $arch is left out, as apt cannot fetch its packages here: ${why:-apt-get build-dep --download-only failed}"
    echo "$arch: $why" >>"$fetch_failures"
    [ $added = no ] || $sudo dpkg --remove-architecture "$arch"
    continue
  fi
  echo "$me: installing $arch"
  # shellcheck disable=SC2046 # the profile options, a word each
  apt_get build-dep -y --no-install-recommends -o "Dir::Cache::Archives=$state/archives" $(profiles "$arch") ./
  # shellcheck disable=SC2046 # a word a package
  [ -z "$(missing "$arch")" ] || apt_get install -y --no-install-recommends $(named_here "$arch")
done
