#!/bin/sh
# The .deb: made with CPack into a scratch folder, what it holds, and then
# unpacked there (SCRATCH/root) for the test that runs the packaged eglprobe.
#   check-deb.sh contents --cpack CPACK --build BUILD_DIR --scratch SCRATCH
#     --version VERSION --installed-files FILES --arch ARCH --readelf READELF
#     --def LIBEGL_DEF --license LICENSE --hardened yes|no
#     [--compile-commands JSON --fortified CALL]   (with --hardened yes)
#   check-deb.sh lintian --deb DEB   (any error or warning of lintian --pedantic fails)
# FILES is the comma-separated list of paths that `cmake --install` puts under its prefix;
# JSON, CALL and LIBEGL_DEF are the build's, for check-elf.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
take_options "cpack build scratch version installed-files arch readelf compile-commands fortified hardened license def deb" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "check-deb.sh contents|lintian --OPTION VALUE..."

case $mode in
lintian)
  need lintian lintian
  [ -f "${deb:?--deb is missing}" ] || { echo "no $deb"; exit 1; }
  # As root it says so on stderr; that is not a finding.
  out=$(lintian --pedantic --info --fail-on error,warning "$deb" 2>&1) || status=$?
  printf '%s\n' "$out" | grep -v 'running with root privileges' || :
  exit $status
  ;;
contents) ;;
*) usage "check-deb.sh contents|lintian ..." ;;
esac

: "${cpack:?--cpack is missing}" "${build:?--build is missing}" "${scratch:?--scratch is missing}"
: "${version:?--version is missing}" "${installed_files:?--installed-files is missing}"
: "${arch:?--arch is missing}" "${readelf:?--readelf is missing}" "${hardened:?--hardened is missing}"
: "${license:?--license is missing}" "${def:?--def is missing}"
need dpkg-deb dpkg

make_package "$cpack" "$build" DEB "$scratch"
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

# What an install holds, below the package's prefix.
files=$(dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print $NF }' | words)
want=$(below ./usr "$installed_files")
[ "$files" = "$want" ] || fail "holds: $files
want:  $want"

root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
# The binary inside is one of the machine the package is labelled with.
case $arch in
amd64) machine="ELF64 Advanced Micro Devices X86-64" ;;
i386) machine="ELF32 Intel 80386" ;;
arm64) machine="ELF64 AArch64" ;;
armhf) machine="ELF32 ARM" ;;
*) machine="unknown for $arch" ;;
esac
elf=$("$readelf" -hW "$root/usr/bin/eglprobe" |
  sed -n 's/^ *Class: *//p; s/^ *Machine: *//p' | tr '\n' ' ' | sed 's/ $//')
[ "$elf" = "$machine" ] || fail "an $arch package holds a binary for '$elf', want '$machine'"
sh "$here/check-elf.sh" linkage --readelf "$readelf" --def "$def" "$root/usr/bin/eglprobe" || status=1
if [ "$hardened" = yes ]; then
  sh "$here/check-elf.sh" hardening --readelf "$readelf" --compile-commands "${compile_commands:?}" \
    --fortified "${fortified:?}" "$root/usr/bin/eglprobe" || status=1
fi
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
exit $status
