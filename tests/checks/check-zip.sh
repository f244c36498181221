#!/bin/sh
# The .zip: made with CPack into a scratch folder, under umask 077, which must
# not show; what it holds, and then unpacked there, with the stand-in
# libEGL.dll beside eglprobe.exe, for the test that runs the packaged eglprobe.
#   check-zip.sh --cpack CPACK --build BUILD_DIR --scratch SCRATCH --version VERSION
#     --installed-files FILES --standin STANDIN_DLL --windres WINDRES
# FILES is the comma-separated list of paths that `cmake --install` puts under its prefix.
set -eu
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tools/lib.sh
. "$here/../tools/lib.sh"

take_options "cpack build scratch version installed-files standin windres" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "check-zip.sh --OPTION VALUE..."
: "${cpack:?--cpack is missing}" "${build:?--build is missing}" "${scratch:?--scratch is missing}"
: "${version:?--version is missing}" "${installed_files:?--installed-files is missing}"
: "${standin:?--standin is missing}" "${windres:?--windres is missing}"
cmake="$(dirname "$cpack")/cmake"

(umask 077 && make_package "$cpack" "$build" ZIP "$scratch")
zip="$scratch/eglprobe-$version-win64.zip"
[ -f "$zip" ] || { echo "no $zip"; ls "$scratch"; exit 1; }
check_modes "$zip"

# What an install holds, in the zip's one folder. (cmake -E tar, in the C
# locale, opens no path with letters beyond ASCII: the zip is named from its
# folder.)
top="eglprobe-$version-win64"
files=$(cd "$scratch" && "$cmake" -E tar tf "${zip##*/}" | grep -v '/$' | words)
want=$(below "$top" "$installed_files")
[ "$files" = "$want" ] || fail "holds: $files
want:  $want"
(cd "$scratch" && "$cmake" -E tar xf "${zip##*/}")
# Text for Windows: CR LF on every line.
cr=$(printf '\r')
for text in README.txt LICENSE.txt CHANGELOG.txt; do
  lines=$(wc -l <"$scratch/$top/$text")
  crlf=$(LC_ALL=C grep -c "$cr\$" "$scratch/$top/$text" || :)
  { [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] && [ -z "$(tail -c 1 "$scratch/$top/$text" | tr -d '\n')" ]; } ||
    fail "$text: $crlf of its $lines lines end in CR LF, want all"
done
grep -q "^eglprobe $version for 64-bit Windows" "$scratch/$top/README.txt" ||
  fail "README.txt does not name version $version"
sh "$here/check-pe.sh" version --windres "$windres" --version "$version" "$scratch/$top/eglprobe.exe" ||
  status=1
# Where a Windows user puts the real libEGL.dll.
cp "$standin" "$scratch/$top/"
exit $status
