#!/bin/sh
# Installs on Debian 12 or 13 what eglprobe needs, from Debian's archive.
#   install-deps.sh probe   to build the probe and run it on Mesa's software renderer
#   install-deps.sh linux   to build the native Linux build and run its tests
#   install-deps.sh ARCH    to build and run one cross build's tests (ARCH as in
#                           linux_archs below: s390x for ci-linux-s390x)
#   install-deps.sh [all]   to build and run every build's tests
#   install-deps.sh --list linux   prints that set's packages, installing nothing
#   install-deps.sh --check ARCH   says whether ARCH's cross build can run here:
#                           0 its packages are installed, 11 Debian's archive
#                           could not give them (the line why), 1 not installed
# For every test it also adds the cross-built architectures (multiarch), and
# source entries for the Debian archive the machine already uses, from which the
# Windows tests build Mesa.
# Where that archive cannot give an architecture a consistent set of packages
# (it carries no such architecture, its Multi-Arch: same libraries lag this
# machine's, or its pool lacks a file its index lists), the architecture is
# left out with one line naming the package and version that failed, which
# --check repeats (kept in /var/lib/eglprobe); it is tried again whenever the
# indexes are fetched for something else. Any other failure stops it.
# Runs as root, or through sudo; when everything is there already it needs
# neither and changes nothing. It waits up to INSTALL_DEPS_LOCK_TIMEOUT seconds
# (300) for another apt or dpkg to finish.
set -eu

probe="cmake make g++ pkg-config libegl-dev libegl-mesa0 libgl1-mesa-dri"
# Every build's tests (standin, real-egl, binary, build, package); xvfb-run
# needs xauth, which xvfb only recommends.
tests="binutils xvfb xauth weston dpkg-dev build-essential file lintian debhelper reprotest diffoscope-minimal faketime disorderfs sudo locales"
# The native build's own: memcheck, lint, readme and installed.
native_tests="valgrind clang-format clang-tidy cppcheck shellcheck man-db"
# The cross-built Linux architectures, one line each: Debian's name and the
# cross compiler's package. Each build runs against its own architecture's
# Mesa (whose EGL brings that architecture's Wayland client library).
# Never g++-multilib: it conflicts with the cross compilers.
linux_archs="
i386 g++-i686-linux-gnu
arm64 g++-aarch64-linux-gnu
armhf g++-arm-linux-gnueabihf
ppc64el g++-powerpc64le-linux-gnu
riscv64 g++-riscv64-linux-gnu
s390x g++-s390x-linux-gnu
"
archs=$(echo "$linux_archs" | awk 'NF { print $1 }')
# cross_packages ARCH: that cross build's own packages.
cross_packages() {
  compiler=$(echo "$linux_archs" | awk -v arch="$1" '$1 == arch { print $2 }')
  echo "$compiler crossbuild-essential-$1 libegl-dev:$1 libegl-mesa0:$1 libgl1-mesa-dri:$1"
}
# Mesa's EGL for Windows, built from Debian's source package (Mesa 25's build
# needs python3-yaml too); ANGLE's, fetched with npm over TLS and checked with
# openssl.
windows="g++-mingw-w64-x86-64 wine64"
windows_egl="meson ninja-build python3-mako python3-yaml bison flex dpkg-dev patch openssl ca-certificates"
# npm comes with Node.js where it is installed from elsewhere; Debian's npm
# package would replace that.
command -v npm >/dev/null || windows_egl="$windows_egl npm"
# The Debian 13 build, in a root file system made from Debian's archive; an
# ordinary user makes it in a user namespace, mapped with newuidmap/newgidmap.
debian13="mmdebstrap debian-archive-keyring uidmap"
# The MSVC-dialect Windows build: clang-cl (which only clang-tools brings) and
# LLVM's tools, against Wine's SDK.
msvc="clang clang-tools lld llvm libwine-dev"

usage() {
  echo "usage: $0 [--list] [probe|linux|ARCH|all] | --check ARCH   (ARCH: $(echo "$archs" | paste -s -d ' '))" >&2
  exit 2
}
is_arch() { echo "$archs" | grep -qxF -e "$1"; }

mode=install
case ${1:-} in
--list) mode=list; shift ;;
--check) mode=check; shift; [ $# -eq 1 ] || usage ;;
esac
set=${1:-all}
# cross_archs: the architectures whose cross builds the set is for.
cross_archs=
case $set in
probe) packages=$probe ;;
linux) packages="$probe $tests $native_tests" ;;
all) packages="$probe $tests $native_tests qemu-user $windows $windows_egl $debian13 $msvc"; cross_archs=$archs ;;
*)
  is_arch "$set" || usage
  packages="cmake make pkg-config $tests qemu-user" cross_archs=$set ;;
esac
[ $mode != check ] || is_arch "$set" || usage
if [ $mode = list ]; then
  for arch in $cross_archs; do
    packages="$packages $(cross_packages "$arch")"
  done
  # shellcheck disable=SC2086 # one word a package
  echo $packages
  exit 0
fi

me=${0##*/}
lock_timeout=${INSTALL_DEPS_LOCK_TIMEOUT:-300}
case $lock_timeout in
'' | *[!0-9]*) echo "$me: INSTALL_DEPS_LOCK_TIMEOUT must be a number of seconds" >&2; exit 2 ;;
esac

# Debian source entries apt knows the archive of (their lists fetched).
debian_sources() {
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb-src'
}

# not_installed PACKAGE...: those that dpkg does not have installed (a bare
# name for this machine's architecture or "all", a name:arch for that one).
native=$(dpkg --print-architecture)
not_installed() {
  dpkg-query -W -f '${Package} ${Architecture} ${db:Status-Status}\n' "$@" 2>/dev/null |
    awk -v native="$native" -v want="$*" '
      $3 == "installed" { have[$1 ":" $2] = 1; if ($2 == native || $2 == "all") have[$1] = 1 }
      END {
        n = split(want, w, " ")
        for (i = 1; i <= n; i++) if (!(w[i] in have)) { printf "%s%s", sep, w[i]; sep = " " }
      }'
}

# Why Debian's archive could not give an architecture its packages, one line
# a file, kept for --check; an architecture with one is tried again only with
# fresh indexes.
records=/var/lib/eglprobe
record() { echo "$records/not-installable-$1"; }

if [ $mode = check ]; then
  # shellcheck disable=SC2046 # one word a package
  [ -n "$(not_installed $(cross_packages "$set"))" ] || exit 0
  if [ -f "$(record "$set")" ]; then
    cat "$(record "$set")"
    exit 11
  fi
  echo "$me: $set's packages are not installed: run scripts/install-deps.sh $set (or all)" >&2
  exit 1
fi

# What is not there yet: the set's packages, then each architecture the set is
# for that the archive has not refused, and for every test the source entries.
# shellcheck disable=SC2086 # one word a package
missing=$(not_installed $packages)
tries='' kept_out=''
for arch in $cross_archs; do
  [ ! -f "$(record "$arch")" ] || { kept_out="$kept_out $arch"; continue; }
  # shellcheck disable=SC2046 # one word a package
  [ -z "$(not_installed $(cross_packages "$arch"))" ] || tries="$tries $arch"
done
[ -z "$tries" ] || missing="${missing:+$missing, }the packages of$tries"
if [ "$set" = all ] && [ -z "$(debian_sources)" ]; then
  missing="${missing:+$missing, }Debian source entries"
fi
if [ -z "$missing" ]; then
  [ -z "$kept_out" ] || kept_out=" (but for$kept_out, which the archive could not give: $me --check ARCH says why)"
  echo "$me: everything for '$set' is installed already$kept_out"
  exit 0
fi

sudo=
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$me: needs root or sudo (not installed) to install: $missing" >&2
    exit 1
  fi
  # sudo asks for a password on the terminal; with none, it could only fail later.
  if ! sudo -n true 2>/dev/null && ! true 2>/dev/null </dev/tty; then
    echo "$me: needs root, or sudo without a password (there is no terminal to ask for one), to install: $missing" >&2
    exit 1
  fi
  sudo=sudo
fi

# Where the system keeps no package cache (Debian's container images), apt
# builds one for every call, seconds each: this run keeps one of its own.
cache_dir=
eval "$(apt-config shell cache_dir Dir::Cache/d)"
pkgcache="${cache_dir}eglprobe-pkgcache.$$.bin"
trap '$sudo rm -f "$pkgcache"' EXIT
# sudo resets the environment, so the frontend goes on its command line; apt
# waits that long for dpkg's locks.
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_timeout" \
    -o Dir::Cache::pkgcache="$pkgcache" "$@"
}

# apt-get update does not wait for its lists lock (apt 2.6 applies the timeout
# to dpkg's locks only): wait here while some process holds it, then let apt
# say why if it still cannot take it.
wait_for_lock() {
  key=$(stat -c '%Hd %Ld %i' "$1" 2>/dev/null) || return 0
  # shellcheck disable=SC2086 # major, minor and inode
  key=$(printf '%02x:%02x:%s' $key)
  waited=0
  while [ "$waited" -lt "$lock_timeout" ]; do
    holder=$(awk -v key="$key" '{ for (i = 2; i <= NF; i++) if ($i == key) { print $(i - 1); exit } }' /proc/locks 2>/dev/null) || return 0
    [ -n "$holder" ] || return 0
    if [ "$waited" -eq 0 ]; then
      echo "$me: waiting up to $lock_timeout s for $1, held by process $holder ($(cat "/proc/$holder/comm" 2>/dev/null))" >&2
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

# Source entries mirroring the machine's own entries for Debian's archive (same
# addresses, suites and keys), unless it already has some.
enable_debian_sources() {
  out=/etc/apt/sources.list.d/eglprobe-debian-sources
  $sudo rm -f "$out.sources" "$out.list"
  if [ -n "$(debian_sources)" ]; then
    return
  fi
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  apt-get indextargets --format '$(SOURCESENTRY)' 'Origin: Debian' 'Target-Of: deb' | sort -u |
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

# not_installable ARCH WHY: the archive's refusal, said once and kept; the
# architecture goes again if this run added it, as nothing of it is installed.
not_installable() {
  line="$me: $1 is left out: Debian's archive here cannot give it its packages: $2"
  echo "$line" >&2
  $sudo mkdir -p "$records"
  echo "$line" | $sudo tee "$(record "$1")" >/dev/null
  if echo "$added" | grep -qxF -e "$1"; then
    $sudo dpkg --remove-architecture "$1" 2>/dev/null || :
  fi
}

# refusals ARCHS PACKAGE...: after apt-get failed to install the packages, the
# architectures of ARCHS whose packages the archive cannot give, a line each:
# "ARCH WHY". None where the failure is another's; a package that the archive
# does not know at all is this project's fault and ends the run.
refusals() {
  arches=$1
  shift
  # shellcheck disable=SC2016 # awk's fields
  apt-cache -o Dir::Cache::pkgcache="$pkgcache" show --no-all-versions "$@" 2>/dev/null | awk -v want="$*" -v me="$me" '
    /^Package: / { package = $2 }
    /^Architecture: / { have[package] = 1; have[package ":" $2] = 1 }
    END {
      n = split(want, w, " ")
      for (i = 1; i <= n; i++) if (!(w[i] in have)) { print me ": Debian'"'"'s archive has no package " w[i] > "/dev/stderr"; bad = 1 }
      exit bad
    }' || exit 1
  # A Multi-Arch: same package that the packages need, whose candidate for the
  # architecture is not the version installed for this machine's: dpkg takes
  # one version of such a package only (Debian 12's s390x lags its security
  # updates).
  needed=$(apt-cache -o Dir::Cache::pkgcache="$pkgcache" depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" 2>/dev/null | grep '^[^ <][^ ]*:[^ ]*$' | sort -u)
  # shellcheck disable=SC2086 # one word a package
  skew=$({ dpkg-query -W -f '${Package} ${Architecture} ${Version} ${db:Status-Status}\n' 2>/dev/null |
      awk -v native="$native" '$2 == native && $4 == "installed" { print "installed", $1, $3 }'
    [ -z "$needed" ] || apt-cache -o Dir::Cache::pkgcache="$pkgcache" show --no-all-versions $needed 2>/dev/null |
      awk 'BEGIN { RS = ""; FS = "\n" } {
        same = 0
        for (i = 1; i <= NF; i++) {
          split($i, field, ": ")
          value[field[1]] = field[2]
          if ($i == "Multi-Arch: same") same = 1
        }
        if (same) print "candidate", value["Package"], value["Version"], value["Architecture"]
      }'
  } | awk -v arches=" $arches " -v native="$native" '
    $1 == "installed" { have[$2] = $3; next }
    index(arches, " " $4 " ") && ($2 in have) && have[$2] != $3 {
      if (!count[$4]++) { first[$4] = $2 ":" $4 " " $3 ", beside " $2 ":" native " " have[$2]; order[++n] = $4 }
    }
    END {
      for (i = 1; i <= n; i++) {
        a = order[i]; more = count[a] - 1
        printf "%s %s (Multi-Arch: same takes one version%s)\n", a, first[a], more ? "; and " more " more such" : ""
      }
    }')
  if [ -n "$skew" ]; then
    echo "$skew"
    return
  fi
  # A file that the archive's index lists and its pool does not hold: after a
  # failed download, what apt still has to fetch ("URI NAME SIZE HASH").
  apt-get -o Dir::Cache::pkgcache="$pkgcache" install -qq --print-uris --no-install-recommends "$@" 2>/dev/null |
    while read -r _ name _; do
      for arch in $arches; do
        case $name in
        *_"$arch".deb)
          package=${name%%_*} version=${name#*_}
          # apt's file names spell an epoch's colon %3a.
          version=$(echo "${version%_*}" | sed 's/%3a/:/')
          echo "$arch $package:$arch $version" ;;
        esac
      done
    done | awk '
      !count[$1]++ { first[$1] = $2 " " $3; order[++n] = $1 }
      END {
        for (i = 1; i <= n; i++) {
          a = order[i]; more = count[a] - 1
          printf "%s %s, which its index lists, is not in its pool%s\n", a, first[a], more ? " (nor " more " more)" : ""
        }
      }'
}

echo "$me: installing $missing"
# With the indexes fetched again below, what the archive refused before may be
# there now.
tries="$tries$kept_out"
added=
for arch in $tries; do
  dpkg --print-foreign-architectures | grep -qxF -e "$arch" && continue
  $sudo dpkg --add-architecture "$arch"
  added="$added
$arch"
done
[ "$set" != all ] || enable_debian_sources
wait_for_lock /var/lib/apt/lists/lock
apt_get update

# The architectures that the archive carries at all, as its Release files say.
# shellcheck disable=SC2016 # $(...) is apt's own field syntax
carried=$(apt-get -o Dir::Cache::pkgcache="$pkgcache" indextargets --format '$(ARCHITECTURE) $(RELEASE)' 'Origin: Debian' 'Target-Of: deb')
left=
for arch in $tries; do
  if echo "$carried" | awk -v arch="$arch" '$1 == arch { found = 1 } END { exit !found }'; then
    left="$left $arch"
  else
    not_installable "$arch" "no Release file lists $arch (those of $(echo "$carried" | awk '{ print $2 }' | sort -u | paste -s -d ' '))"
  fi
done
# All at once; where that fails, the architectures that the archive refuses
# are left out and the rest tried again.
while :; do
  # shellcheck disable=SC2086 # one word a package
  set -- $packages
  for arch in $left; do
    # shellcheck disable=SC2046 # one word a package
    set -- "$@" $(cross_packages "$arch")
  done
  apt_get install -y --no-install-recommends "$@" && break
  refused=$(refusals "$left" "$@")
  [ -n "$refused" ] || { echo "$me: apt-get failed, and not for want of an architecture in Debian's archive" >&2; exit 1; }
  while read -r arch why; do
    not_installable "$arch" "$why"
    left=$(echo "$left" | tr ' ' '\n' | grep -vxF -e "$arch" | paste -s -d ' ')
  done <<END
$refused
END
done
for arch in $left; do
  $sudo rm -f "$(record "$arch")"
done
