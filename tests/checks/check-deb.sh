#!/bin/sh
# The .deb, made by dpkg-buildpackage from a copy of the source in a scratch
# folder, as Debian builds it (and under umask 077, which must not show); what
# it and its -dbgsym package hold; then unpacked there (SCRATCH/root) for the
# test that runs the packaged eglprobe.
#   check-deb.sh contents --source SOURCE --scratch SCRATCH --version VERSION
#     --installed-files FILES --arch ARCH --egl LIBEGL --readelf READELF
#     --def LIBEGL_DEF --fortified CALL --license LICENSE
#   check-deb.sh lintian --changes CHANGES   (any tag of lintian --pedantic fails)
# The packages land in SCRATCH, beside the copy (SCRATCH/eglprobe), where
# dpkg-buildpackage puts them. FILES is the comma-separated list of paths that
# `cmake --install` puts under its prefix; LIBEGL the EGL library the build
# links; CALL and LIBEGL_DEF are for check-elf.sh.
set -eu
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tools/lib.sh
. "$here/../tools/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
take_options "source scratch version installed-files arch egl readelf fortified license def changes" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "check-deb.sh contents|lintian --OPTION VALUE..."

case $mode in
lintian)
  need lintian lintian
  [ -f "${changes:?--changes is missing}" ] || { echo "no $changes"; exit 1; }
  # The .changes names both packages. As root lintian says so on stderr; that
  # is not a tag. lintian decodes an absolute path with letters beyond ASCII
  # twice, and then finds no such file: the .changes is named from its folder,
  # and lintian's folder, where it unpacks the packages and leaves files, is a
  # folder of its own in /tmp, removed at the end.
  tmp=$(mktemp -d /tmp/eglprobe-lintian.XXXXXX)
  trap 'rm -rf "$tmp"' EXIT
  out=$(cd "$(dirname "$changes")" && TMPDIR=$tmp lintian --pedantic --info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$(basename "$changes")" 2>&1) || status=1
  out=$(printf '%s\n' "$out" | grep -v 'running with root privileges' || :)
  [ -z "$out" ] || fail "$out"
  exit $status
  ;;
contents) ;;
*) usage "check-deb.sh contents|lintian ..." ;;
esac

: "${source:?--source is missing}" "${scratch:?--scratch is missing}" "${version:?--version is missing}"
: "${installed_files:?--installed-files is missing}" "${arch:?--arch is missing}"
: "${readelf:?--readelf is missing}" "${def:?--def is missing}" "${fortified:?--fortified is missing}"
: "${license:?--license is missing}"
need dpkg-buildpackage dpkg-dev
need dh debhelper
need dpkg-deb dpkg

rm -rf "$scratch"
copy_source "$source" "$scratch/eglprobe"
mkdir -p "$scratch/tmp"
# Nothing of the caller's environment but PATH: no compiler, flags or
# DEB_BUILD_OPTIONS of its own.
# shellcheck disable=SC2046 # the options are words
(cd "$scratch/eglprobe" && umask 077 &&
  env -i PATH="$PATH" TMPDIR="$scratch/tmp" LC_ALL=C.UTF-8 dpkg-buildpackage -us -uc -b $(deb_build_options "$arch")) \
  >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; echo "dpkg-buildpackage failed"; exit 1; }
deb="$scratch/eglprobe_${version}_$arch.deb"
dbgsym="$scratch/eglprobe-dbgsym_${version}_$arch.deb"
for package in "$deb" "$dbgsym"; do
  [ -f "$package" ] || { echo "no $package:"; ls "$scratch"; exit 1; }
done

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

# What an install holds, below the package's prefix, with the manual page and
# the changelog compressed as Debian wants; all root's, in the modes of an
# installation.
names() { dpkg-deb --fsys-tarfile "$1" | tar tf - | grep -v '/$' | words; }
files=$(names "$deb")
want=$(below ./usr "$installed_files" | tr ' ' '\n' |
  sed 's|^\./usr/share/man/.*|&.gz|; s|^\./usr/share/doc/eglprobe/changelog$|&.gz|' | words)
[ "$files" = "$want" ] || fail "holds: $files
want:  $want"
check_modes "$deb"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $NF " belongs to " $2; bad = 1 } END { exit bad }' ||
  status=1

root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
probe="$root/usr/bin/eglprobe"
# The binary inside is of the machine the package is labelled with: that of
# the libEGL the build links, which dpkg installed for that architecture.
[ -f "${egl:?--egl is missing}" ] || { echo "no $egl"; exit 1; }
egl=$(readlink -f "$egl")
egl_arch=$(dpkg-query -S "$egl" | sed -n 's/^[^:]*:\([^:]*\): .*/\1/p' | head -n 1)
[ "$egl_arch" = "$arch" ] || fail "the build's libEGL, $egl, is dpkg's for '$egl_arch', and the package is labelled $arch"
machine() {
  "$readelf" -hW "$1" | sed -n 's/^ *Class: *//p; s/^ *Machine: *//p' | tr '\n' ' ' | sed 's/ $//'
}
elf=$(machine "$probe")
want=$(machine "$egl")
[ "$elf" = "$want" ] || fail "an $arch package holds a binary for '$elf', want '$want', as $egl"
# Linked and hardened as the release build is, with Debian's flags: what dh
# gave the compiler is in its build folder.
set -- "$scratch"/eglprobe/obj-*/compile_commands.json
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "no compile_commands.json of the package's build in $scratch/eglprobe"
  exit 1
fi
sh "$here/check-elf.sh" linkage --readelf "$readelf" --def "$def" "$probe" || status=1
sh "$here/check-elf.sh" hardening --readelf "$readelf" --compile-commands "$1" --fortified "$fortified" "$probe" ||
  status=1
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

# The binary is stripped; its symbols and debug information are in the -dbgsym
# package, under its build ID, where gdb looks for them.
sections() { "$readelf" -SW "$1" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p'; }
build_id_of() { "$readelf" -nW "$1" | sed -n 's/.*Build ID: *//p'; }
if sections "$probe" | grep -q -x -e .symtab -e '\.debug_.*'; then
  fail "the packaged eglprobe is not stripped"
fi
build_id=$(build_id_of "$probe")
[ -n "$build_id" ] || fail "the packaged eglprobe has no build ID"
debug_file=usr/lib/debug/.build-id/$(echo "$build_id" | cut -c1-2)/$(echo "$build_id" | cut -c3-).debug
[ "$(dpkg-deb --field "$dbgsym" Package)" = eglprobe-dbgsym ] || fail "$dbgsym is $(dpkg-deb --field "$dbgsym" Package)"
[ "$(dpkg-deb --field "$dbgsym" Depends)" = "eglprobe (= $version)" ] ||
  fail "eglprobe-dbgsym depends on '$(dpkg-deb --field "$dbgsym" Depends)', want 'eglprobe (= $version)'"
[ "$(dpkg-deb --field "$dbgsym" Build-Ids)" = "$build_id" ] ||
  fail "eglprobe-dbgsym lists build IDs '$(dpkg-deb --field "$dbgsym" Build-Ids)', want $build_id"
[ "$(names "$dbgsym")" = "./$debug_file ./usr/share/doc/eglprobe-dbgsym" ] ||
  fail "eglprobe-dbgsym holds $(names "$dbgsym"), want ./$debug_file and ./usr/share/doc/eglprobe-dbgsym"
dpkg-deb --extract "$dbgsym" "$scratch/dbgsym-root"
debug="$scratch/dbgsym-root/$debug_file"
if [ -f "$debug" ]; then
  # Its program headers point into sections it does not hold, which readelf
  # remarks on.
  [ "$(build_id_of "$debug" 2>/dev/null)" = "$build_id" ] || fail "$debug_file carries another build ID"
  sections "$debug" 2>/dev/null >"$scratch/debug-sections"
  grep -q -x .debug_info "$scratch/debug-sections" || fail "$debug_file holds no debug information"
  grep -q -x .symtab "$scratch/debug-sections" || fail "$debug_file holds no symbol table"
fi
exit $status
