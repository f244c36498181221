#!/bin/sh
# Makes the packages from two copies of the source at different paths, the
# second under umask 077, in another time zone and a little later, and checks
# that both give the same bytes and that the second's entries have the modes an
# installation needs (folders and the executable 0755, files 0644).
#   check-reproducible.sh --source SOURCE --scratch SCRATCH --cmake CMAKE
#     [-- CMAKE_ARG...]   (the generator, compiler and options of the build)
set -eu
. "$(dirname "$0")/lib.sh"

take_options "source scratch cmake" "$@"
shift "$taken"
: "${source:?--source is missing}" "${scratch:?--scratch is missing}"
: "${cmake:?--cmake is missing}"
cpack="$(dirname "$cmake")/cpack"

rm -rf "$scratch"
mkdir -p "$scratch"

# The source as a fresh checkout has it, .git included: without build/ and any
# other CMake build tree inside it.
copy_source() {
  mkdir -p "$1"
  # build/ is left out whole, unread: it may hold a whole root file system.
  excludes=$(cd "$source" && find . \( -path ./.git -o -path ./build \) -prune -o -name CMakeCache.txt -print |
    sed 's|/CMakeCache.txt$||; s|^|--exclude=|')
  # shellcheck disable=SC2086 # one word an exclusion; build paths have no spaces
  (cd "$source" && tar cf - --exclude=./build $excludes .) | (cd "$1" && tar xf -)
}

# Configures, builds and packages one copy; the packages land in DIR/packages.
package() {
  dir=$1
  copy_source "$dir/eglprobe"
  {
    "$cmake" -S "$dir/eglprobe" -B "$dir/build" -DBUILD_TESTING=OFF "$@" &&
      "$cmake" --build "$dir/build" &&
      "$cpack" --config "$dir/build/CPackConfig.cmake" -B "$dir/packages"
  } >"$dir.log" 2>&1 || { cat "$dir.log"; echo "packaging in $dir failed"; exit 1; }
}

(umask 022 && TZ=UTC0 package "$scratch/a" "$@")
sleep 2 # a zip's times have a resolution of two seconds
(umask 077 && TZ=ACST-13:45 package "$scratch/second/checkout/elsewhere" "$@")
b="$scratch/second/checkout/elsewhere"

listing() {
  case $1 in
  *.deb) dpkg-deb --contents "$1" && dpkg-deb --ctrl-tarfile "$1" | tar tvf - ;;
  *) (cd "$(dirname "$1")" && "$cmake" -E tar tvf "$1") ;;
  esac
}
found=0
for first in "$scratch"/a/packages/*.deb "$scratch"/a/packages/*.zip; do
  [ -f "$first" ] || continue
  found=1
  name=$(basename "$first")
  second="$b/packages/$name"
  if [ ! -f "$second" ]; then
    echo "the second build made no $name"
    status=1
  elif ! cmp -s "$first" "$second"; then
    echo "$name differs between the two builds:"
    listing "$first" >"$scratch/first.txt" 2>&1 || :
    listing "$second" >"$scratch/second.txt" 2>&1 || :
    if diff "$scratch/first.txt" "$scratch/second.txt"; then
      echo "(same entries; the first differing bytes, offset and octal values:)"
      cmp -l "$first" "$second" | head -n 20
    fi
    status=1
  fi

  # Modes, from the umask 077 build: type and permission bits of each entry.
  listing "$second" | awk '
    { mode = $1; path = $NF }
    mode ~ /^d/ && mode != "drwxr-xr-x" { print "folder " path " is " mode; bad = 1 }
    mode ~ /^-/ && path ~ /(^|\/)eglprobe(\.exe)?$/ && mode != "-rwxr-xr-x" { print path " is " mode; bad = 1 }
    mode ~ /^-/ && path !~ /(^|\/)eglprobe(\.exe)?$/ && mode != "-rw-r--r--" { print path " is " mode; bad = 1 }
    END { exit bad }' || status=1
done
[ $found -eq 1 ] || { echo "no package made in $scratch/a/packages"; exit 1; }
exit $status
