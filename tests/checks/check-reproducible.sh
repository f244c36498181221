#!/bin/sh
# Builds the packages once more, from a copy of the source, with reprotest,
# varying everything it knows against the package test's own build, the
# control: build path, time, user, file order, host and domain name, umask,
# locale, time zone, HOME, PATH, the environment, kernel personality, CPU count
# and ASLR. The packages must be byte-identical; diffoscope shows any
# difference.
#   check-reproducible.sh deb --source SOURCE --scratch SCRATCH --control DIR
#   check-reproducible.sh zip --source SOURCE --scratch SCRATCH --control DIR --cmake CMAKE
#     [-- CMAKE_ARG...]   (the generator, compiler and options of the build)
# DIR holds the control's packages. Varying the user needs root, and a user to
# build as (nobody); an ordinary user's run leaves it out, and says so, as it
# does any other variation this machine cannot make. The zip's user and file
# order are never varied: cpack writes the one into it and follows the other.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

kind=${1:-}
[ $# -gt 0 ] && shift
cmake=''
take_options "source scratch cmake control" "$@"
shift "$taken"
: "${source:?--source is missing}" "${scratch:?--scratch is missing}" "${control:?--control is missing}"
need reprotest reprotest
need diffoscope diffoscope-minimal
need faketime faketime
need disorderfs disorderfs
need localedef libc-bin

# Quoted for the shell that runs the build command.
quote() {
  for word in "$@"; do
    printf "'%s' " "$(printf '%s' "$word" | sed "s/'/'\\\\''/g")"
  done
}
# Each build runs in its own copy of tree/ (SCRATCH/tree/eglprobe is the
# source), with temporary files inside it, where the build's user can write,
# and first says what it runs under: the day is in the locale's words.
# shellcheck disable=SC2016 # expanded by the build's own shell
build='echo "varied build: user $(id -un), host $(hostname), umask $(umask), TZ=$TZ, LC_ALL=$LC_ALL, $(date "+%A %F %H:%M %Z"), in $PWD" &&
  mkdir -p tmp && TMPDIR=$PWD/tmp && export TMPDIR && '
case $kind in
deb)
  need dpkg-buildpackage dpkg-dev
  # With nocheck, which must give the same bytes as the control's build, which
  # ran the build-time tests: under faketime, whose preloaded library takes the
  # lowest free descriptor, a probe started with stdout closed writes into it.
  build="${build}cd eglprobe && DEB_BUILD_OPTIONS=\"nocheck \${DEB_BUILD_OPTIONS:-}\" dpkg-buildpackage -us -uc -b -Pnocheck"
  artifacts='*.deb'
  kept=.
  ;;
zip)
  : "${cmake:?--cmake is missing}"
  cpack="$(dirname "$cmake")/cpack"
  build="$build$(quote "$cmake") -S eglprobe -B b -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release $(quote "$@") &&
    $(quote "$cmake") --build b && $(quote "$cpack") --config b/CPackConfig.cmake -B packages"
  artifacts='packages/*.zip'
  kept=packages
  ;;
*) usage "check-reproducible.sh deb|zip --OPTION VALUE... [-- CMAKE_ARG...]" ;;
esac

rm -rf "$scratch"
mkdir -p "$scratch/control/source-root/$kept"
copy_source "$source" "$scratch/tree/eglprobe"
# reprotest's temporary folder, where it builds, and what its builds use (the
# locale, the sudo below) are in a folder of their own in /tmp, whatever the
# checkout's path: reprotest takes no temporary folder with a space, and the
# varied build's user must reach them where it cannot reach the checkout (a
# home folder of mode 0700, say). It goes at the end.
short=$(mktemp -d /tmp/eglprobe-reprotest.XXXXXX)
trap 'rm -rf "$short"' EXIT
chmod 755 "$short"
mkdir -p "$short/bin" "$short/locale"
if [ "$kind" = zip ]; then
  # cpack adds the zip's files in the order the file system lists them, which
  # another file system (a tmpfs /tmp) would vary: the zip's builds are made
  # on the control's, through a link from the short folder. (Its user, who
  # may not reach the checkout, is not varied.)
  mkdir -p "$scratch/tmp"
  ln -s "$scratch/tmp" "$short/tmp"
else
  mkdir -p "$short/tmp"
fi
# Where reprotest would have kept a control build's $artifacts.
found=0
for made in "$control"/${artifacts#*/}; do
  [ -f "$made" ] || continue
  found=1
  cp "$made" "$scratch/control/source-root/$kept/"
done
[ $found -eq 1 ] || { echo "no control packages $artifacts in $control"; exit 1; }

# The varied build's locale, et_EE.UTF-8 (whose collation puts z after s), made
# here from Debian's locales' sources: no locale but C.UTF-8 need be installed.
[ -f /usr/share/i18n/locales/et_EE ] || missing /usr/share/i18n/locales/et_EE locales
localedef -i et_EE -f UTF-8 "$short/locale/et_EE.UTF-8" >"$scratch/localedef.log" 2>&1 ||
  { cat "$scratch/localedef.log"; echo "could not make the et_EE.UTF-8 locale"; exit 1; }

left_out() { echo "check-reproducible.sh: $*"; }
# Host name and file order are changed in mounts, which go with a mount
# namespace of root's own (a chroot, whose / is no mount, cannot have one;
# reprotest unmounts them too).
wrap=''
if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  wrap='unshare --mount --propagation private'
fi
# Whether disorderfs can mount here as this user (FUSE may be closed to a
# container or a user namespace).
fuse_works() {
  mkdir -p "$scratch/fuse/tree" "$scratch/fuse/mount"
  # shellcheck disable=SC2086,SC2016 # wrap is a command and its options; $1 and $2 are sh's
  $wrap sh -c 'disorderfs -q "$1" "$2" && fusermount -u "$2"' - "$scratch/fuse/tree" "$scratch/fuse/mount" \
    >/dev/null 2>&1
}

variations=+all
extra=''
vary_user=no
if [ "$kind" = zip ]; then
  # cpack (before CMake 4.3's CPACK_ARCHIVE_UID) gives the zip's entries the
  # builder's user and group IDs, and adds them in the order the file system
  # lists them.
  variations="$variations,-fileordering"
  left_out "the zip holds the builder's user ID, which this cpack cannot set: the user is not varied"
  left_out "cpack adds the zip's files in the order the file system lists them: the file order is not varied"
  # A user varies the host name in a user namespace, whose root the build
  # then runs as: the zip would hold user ID 0.
  if [ "$(id -u)" -ne 0 ]; then
    variations="$variations,-domain_host"
    left_out "as $(id -un), the host name is varied only in a user namespace, as its root: it is not varied"
  fi
elif [ "$(id -u)" -ne 0 ]; then
  left_out "as $(id -un), not root: the builds' user is not varied (that needs root)"
elif need sudo sudo && ! sudo -n -u nobody true 2>/dev/null; then
  left_out "sudo cannot run a build as nobody here: the builds' user is not varied"
elif ! sudo -n -u nobody test -x "$short/tmp" 2>/dev/null; then
  left_out "nobody cannot enter $short/tmp: the builds' user is not varied"
else
  vary_user=yes
fi

if [ $vary_user = yes ]; then
  variations="$variations,user_group.available+=nobody:nogroup,domain_host.use_sudo=1"
  # Debian 12's reprotest (0.7.23) names the host to sudo, which sudo 1.9
  # allows only for listing: this sudo drops that.
  # shellcheck disable=SC2016 # the wrapper's own $1 and $@
  printf '#!/bin/sh\n[ "${1:-}" = -h ] && shift 2\nexec %s "$@"\n' "$(command -v sudo)" >"$short/bin/sudo"
  chmod 755 "$short/bin/sudo"
  # disorderfs runs as the build's user, whom /dev/fuse may keep out.
  if ! sudo -n -u nobody test -r /dev/fuse -a -w /dev/fuse 2>/dev/null; then
    variations="$variations,-fileordering"
    if fuse_works; then
      extra=+fileordering,-user_group
      left_out "nobody cannot open /dev/fuse: the file order is varied in a build of its own, as $(id -un)"
    else
      left_out "disorderfs cannot mount here: the file order is not varied"
    fi
  fi
else
  variations="$variations,-user_group"
  if [ "$kind" = deb ] && ! fuse_works; then
    variations="$variations,-fileordering"
    left_out "disorderfs cannot mount here: the file order is not varied"
  fi
  if ! unshare -r --uts true 2>/dev/null && [ "${variations%-domain_host}" = "$variations" ]; then
    variations="$variations,-domain_host"
    left_out "no user namespace to change the host name in: it is not varied"
  fi
fi

log="$scratch/reprotest.log"
code=0
# shellcheck disable=SC2086 # wrap is a command and its options
(cd "$scratch" && env -i PATH="$short/bin:$PATH" TMPDIR="$short/tmp" LOCPATH="$short/locale" \
  $wrap reprotest --verbosity 1 --store-dir store --control-build control --variations "$variations" \
  ${extra:+--extra-build "$extra"} -c "$build" tree "$artifacts") >"$log" 2>&1 || code=$?
if [ $code -ne 0 ]; then
  sed -n 's/^INFO:reprotest:build "\(.*\)": /\1: /p; /^varied build: /p' "$log"
  if ls "$scratch"/store/*.diffoscope.out >/dev/null 2>&1; then
    cat "$scratch"/store/*.diffoscope.out
  else
    tail -n 60 "$log"
  fi
  echo "reprotest failed (its whole log: $log)"
  exit 1
fi
echo "control: the packages in $control"
sed -n 's/^INFO:reprotest:build "\(.*\)": /\1: /p; /^varied build: /p' "$log"
echo "reprotest found no difference:"
cat "$scratch/store/SHA256SUMS"
exit $status
