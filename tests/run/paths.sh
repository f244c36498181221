#!/bin/sh
# The ci build and its tests once more, from a copy of these sources whose
# path holds spaces and letters beyond ASCII and is over 150 characters long,
# under a German locale made for the run from Debian's locales' sources (no
# locale but C.UTF-8 need be installed). Its tests' record becomes the step's.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"
top=$(pwd)
base=$top/build/paths
dir="$base/a checkout path with spaces and letters beyond ASCII as in Grüße naïve Ærø that is longer than one hundred and fifty characters"
rm -rf --one-file-system "$base"
copy_source "$top" "$dir/eglprobe"
mkdir -p "$dir/tmp" "$base/locale"
localedef -i de_DE -f UTF-8 "$base/locale/de_DE.UTF-8" >"$base/localedef.log" 2>&1 ||
  { cat "$base/localedef.log"; echo "could not make the de_DE.UTF-8 locale"; exit 1; }
code=0
(cd "$dir/eglprobe" && LOCPATH=$base/locale LC_ALL=de_DE.UTF-8 TMPDIR=$dir/tmp exec cmake --workflow --preset ci) ||
  code=$?
[ ! -f "$dir/eglprobe/build/logs/ci.xml" ] || cp "$dir/eglprobe/build/logs/ci.xml" "$top/build/logs/paths.xml"
exit $code
