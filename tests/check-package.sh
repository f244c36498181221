#!/bin/sh
# Makes the package with CPack into a scratch folder and checks what it holds,
# then unpacks it there for the tests that run the packaged eglprobe.
#   check-package.sh deb CPACK BUILD_DIR SCRATCH VERSION FILES READELF FORTIFIED ARCH LICENSE
#   check-package.sh zip CPACK BUILD_DIR SCRATCH VERSION FILES STAND_IN_DLL WINDRES
#   check-package.sh lintian DEB   (any error or warning of lintian --pedantic fails)
# FILES is the ;-list of paths that `cmake --install` puts under its prefix.
set -eu

status=0
fail() { echo "$*"; status=1; }
need() { command -v "$1" >/dev/null || { echo "$1 not found: install Debian's $2"; exit 1; }; }

if [ "$1" = lintian ]; then
  need lintian lintian
  [ -f "$2" ] || { echo "no $2"; exit 1; }
  # As root it says so on stderr; that is not a finding.
  out=$(lintian --pedantic --info --fail-on error,warning "$2" 2>&1) || status=$?
  printf '%s\n' "$out" | grep -v 'running with root privileges' || :
  exit $status
fi

kind=$1 cpack=$2 build=$3 scratch=$4 version=$5 installed=$6
cmake="$(dirname "$cpack")/cmake"
here=$(cd "$(dirname "$0")" && pwd)
words() { sort | tr '\n' ' ' | sed 's/ $//'; }
# What the package must hold: what an install holds, below the package's prefix.
under() { echo "$installed" | tr ';' '\n' | sed "s|^|$1/|" | words; }

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" --config "$build/CPackConfig.cmake" -G "$(echo "$kind" | tr '[:lower:]' '[:upper:]')" \
  -B "$scratch" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }

case $kind in
deb)
  readelf=$7 arch=$9 license=${10}
  need dpkg-deb dpkg
  deb="$scratch/eglprobe_${version}_$arch.deb"
  [ -f "$deb" ] || { echo "no $deb:"; ls "$scratch"; exit 1; }

  field() { dpkg-deb --field "$deb" "$1"; }
  [ "$(field Package)" = eglprobe ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version), want $version"
  [ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), want $arch"
  [ "$(field Section)" = utils ] || fail "Section: $(field Section)"
  [ -n "$(field Maintainer)" ] || fail "no Maintainer"
  [ -n "$(field Description)" ] || fail "no Description"
  # Worked out from the binary: the EGL library's package and the C library's.
  depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | words)
  [ "$depends" = "libc6 libegl1" ] || fail "Depends: $(field Depends), want libc6 and libegl1"

  files=$(dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print $NF }' | words)
  want=$(under ./usr)
  [ "$files" = "$want" ] || fail "holds: $files
want:  $want"

  root="$scratch/root"
  dpkg-deb --extract "$deb" "$root"
  # The binary inside is one of the machine the package is labelled with.
  case $arch in
  amd64) machine="ELF64 Advanced Micro Devices X86-64" ;;
  i386) machine="ELF32 Intel 80386" ;;
  arm64) machine="ELF64 AArch64" ;;
  *) machine="unknown for $arch" ;;
  esac
  elf=$("$readelf" -hW "$root/usr/bin/eglprobe" |
    sed -n 's/^ *Class: *//p; s/^ *Machine: *//p' | tr '\n' ' ' | sed 's/ $//')
  [ "$elf" = "$machine" ] || fail "an $arch package holds a binary for '$elf', want '$machine'"
  sh "$here/check-binary.sh" linkage "$readelf" "$root/usr/bin/eglprobe" || status=1
  sh "$here/check-binary.sh" hardening "$readelf" "$root/usr/bin/eglprobe" "$8" || status=1
  gzip -dc "$root/usr/share/man/man1/eglprobe.1.gz" | grep -q "^\.TH EGLPROBE 1 .*\"eglprobe $version\"" ||
    fail "the manual page does not carry version $version"
  # The license, whole, in the copyright file's License paragraph.
  copyright="$root/usr/share/doc/eglprobe/copyright"
  grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no Expat license"
  sed -n '/^Permission/,$p' "$license" | sed 's/^$/./; s/^/ /' >"$scratch/license-paragraph"
  sed -n '/^License: Expat$/,$p' "$copyright" | sed 1d | cmp -s - "$scratch/license-paragraph" ||
    fail "the copyright file does not hold the license text of $license"
  newest=$(gzip -dc "$root/usr/share/doc/eglprobe/changelog.gz" | sed -n '1s/^eglprobe (\([^)]*\)).*/\1/p')
  [ "$newest" = "$version" ] || fail "the changelog's newest release is '$newest', not $version"
  ;;
zip)
  stand_in=$7 windres=$8
  zip="$scratch/eglprobe-$version-win64.zip"
  [ -f "$zip" ] || { echo "no $zip"; ls "$scratch"; exit 1; }
  top="eglprobe-$version-win64"
  files=$(cd "$scratch" && "$cmake" -E tar tf "$zip" | grep -v '/$' | words)
  want=$(under "$top")
  [ "$files" = "$want" ] || fail "holds: $files
want:  $want"
  (cd "$scratch" && "$cmake" -E tar xf "$zip")
  # Text for Windows: CR LF on every line.
  cr=$(printf '\r')
  for text in README.txt LICENSE.txt CHANGELOG.txt; do
    lines=$(wc -l <"$scratch/$top/$text")
    crlf=$(LC_ALL=C grep -c "$cr\$" "$scratch/$top/$text" || :)
    [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] && [ -z "$(tail -c 1 "$scratch/$top/$text" | tr -d '\n')" ] ||
      fail "$text: $crlf of its $lines lines end in CR LF, want all"
  done
  grep -q "^eglprobe $version for 64-bit Windows" "$scratch/$top/README.txt" ||
    fail "README.txt does not name version $version"
  sh "$here/check-binary.sh" version "$windres" "$scratch/$top/eglprobe.exe" "$version" || status=1
  # Where a Windows user puts the real libEGL.dll.
  cp "$stand_in" "$scratch/$top/"
  ;;
*)
  echo "unknown package kind '$kind'"
  exit 2
  ;;
esac
exit $status
