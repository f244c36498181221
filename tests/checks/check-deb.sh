#!/bin/sh
# The .deb, made by dpkg-buildpackage from a copy of the source in a scratch
# folder, as Debian builds it (and under umask 077, which must not show); what
# it and its -dbgsym package hold, and that its build registered the
# build-time tests alone; then unpacked there (SCRATCH/root) for the test that
# runs the packaged eglprobe.
#   check-deb.sh contents --source SOURCE --scratch SCRATCH --version VERSION
#     --installed-files FILES --arch ARCH --egl LIBEGL --readelf READELF
#     --def LIBEGL_DEF --fortified CALL --license LICENSE
#   check-deb.sh debs --source SOURCE --packages FOLDER --arch ARCH
#     --installed-files FILES --def LIBEGL_DEF --fortified CALL --license LICENSE
#     [--readelf READELF]
#   check-deb.sh source --source SOURCE --scratch SCRATCH
#   check-deb.sh lintian --source SOURCE --arch ARCH --packages SCRATCH
#     [--source-packages SOURCE_SCRATCH]
#     (any tag of lintian --pedantic on the .changes that contents made in
#     SCRATCH, and on the .dsc that source made in SOURCE_SCRATCH, fails)
# source: scripts/source-package.sh in a git repository made of a copy of the
# sources (SCRATCH/git): from a clean tree, its orig tarball is git archive's
# of the commit, as scripts/release.sh ships it, and a second run gives the
# same bytes; from a tree with a change and a new file, dpkg-source -x of its
# .dsc gives that tree, without the folder inside it that the runs wrote to.
# The clean tree's source package stays in SCRATCH.
# debs: the same checks of what the packages in FOLDER hold, made elsewhere
# (by sbuild, for any architecture), but those that need the build's tree: its
# tests, its libEGL and its compiler's flags (blhc reads those from a build
# log).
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
take_options "source scratch version installed-files arch egl readelf fortified license def packages source-packages" "$@"
shift "$taken"
[ $# -eq 0 ] || usage "check-deb.sh contents|debs|source|lintian --OPTION VALUE..."

case $mode in
lintian)
  need lintian lintian
  need dpkg-parsechangelog dpkg-dev
  : "${source:?--source is missing}" "${arch:?--arch is missing}" "${packages:?--packages is missing}"
  version=$(package_version "$source")
  changes=$packages/eglprobe_${version}_$arch.changes dsc=${source_packages:+$source_packages/eglprobe_$version.dsc}
  [ -f "$changes" ] || { echo "no $changes"; exit 1; }
  [ -z "$dsc" ] || [ -f "$dsc" ] || { echo "no $dsc"; exit 1; }
  # The .changes names both packages. As root lintian says so on stderr; that
  # is not a tag. lintian decodes an absolute path with letters beyond ASCII
  # twice, and then finds no such file: the .changes is named from its folder,
  # and lintian's folder, where it unpacks the packages and leaves files, is a
  # folder of its own in /tmp, removed at the end.
  tmp=$(mktemp -d /tmp/eglprobe-lintian.XXXXXX)
  trap 'rm -rf "$tmp"' EXIT
  # Debian 11's and 12's lintian ask for a Rules-Requires-Root field, which
  # dpkg 1.22.13 defaults to no and unstable's lintian calls redundant (and
  # knows no tag to override): it says nothing of the package.
  for file in "$changes" ${dsc:+"$dsc"}; do
    out=$(cd "$(dirname "$file")" && TMPDIR=$tmp lintian --pedantic --info --display-experimental \
      --suppress-tags silent-on-rules-requiring-root \
      --fail-on error,warning,info,pedantic,experimental "$(basename "$file")" 2>&1) || status=1
    out=$(printf '%s\n' "$out" | grep -v 'running with root privileges' || :)
    [ -z "$out" ] || fail "$out"
  done
  exit $status
  ;;
source)
  : "${source:?--source is missing}" "${scratch:?--scratch is missing}"
  need git git
  need dpkg-source dpkg-dev
  rm -rf "$scratch"
  copy=$scratch/git
  git_copy "$source" "$copy"
  package() { sh "$copy/scripts/source-package.sh" "$1" >"$scratch/stdout" 2>"$scratch/stderr" ||
    { cat "$scratch/stderr"; echo "source-package.sh $1 failed"; exit 1; }; }
  version=$(package_version "$copy")
  upstream=${version%-*}
  package "$scratch"
  dsc=$scratch/eglprobe_$version.dsc
  [ "$(cat "$scratch/stdout")" = "$dsc" ] || fail "printed '$(cat "$scratch/stdout")', want $dsc"
  for file in "$dsc" "$scratch/eglprobe_$version.debian.tar.xz" "$scratch/eglprobe_$upstream.orig.tar.gz"; do
    [ -f "$file" ] || { echo "no $file:"; ls "$scratch"; exit 1; }
  done
  git archive --format=tar.gz --prefix="eglprobe-$upstream/" -o "$scratch/archive.tar.gz" HEAD
  cmp -s "$scratch/archive.tar.gz" "$scratch/eglprobe_$upstream.orig.tar.gz" ||
    fail "the orig tarball of a clean tree is not git archive's of its commit"
  grep -qx 'Format: 3.0 (quilt)' "$dsc" || fail "$dsc: $(grep '^Format:' "$dsc")"
  package "$scratch/again"
  cmp -s "$dsc" "$scratch/again/${dsc##*/}" || fail "a second run gives another source package"
  # A change to a committed file, and a new one, reach the package (beside
  # dpkg-source's own record of patches applied, .pc); a folder in the tree
  # that it writes to, and what it wrote there before, do not.
  echo "# changed" >>"$copy/debian/rules"
  echo new >"$copy/new-file"
  (cd "$copy" && git ls-files -co --exclude-standard | LC_ALL=C sort) >"$scratch/want"
  package "$copy/packaged"
  package "$copy/packaged"
  dpkg-source -x "$copy/packaged/${dsc##*/}" "$scratch/unpacked" >"$scratch/unpack.log" 2>&1 ||
    { cat "$scratch/unpack.log"; echo "dpkg-source -x failed"; exit 1; }
  (cd "$scratch/unpacked" && find . -path ./.pc -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/have"
  diff -u "$scratch/want" "$scratch/have" >"$scratch/files.diff" ||
    fail "the unpacked source holds other files than the tree: $(cat "$scratch/files.diff")"
  while IFS= read -r file; do
    cmp -s "$copy/$file" "$scratch/unpacked/$file" || fail "the unpacked $file is not the tree's"
  done <"$scratch/want"
  exit $status
  ;;
contents | debs) ;;
*) usage "check-deb.sh contents|debs|source|lintian ..." ;;
esac

: "${source:?--source is missing}" "${installed_files:?--installed-files is missing}" "${arch:?--arch is missing}"
: "${def:?--def is missing}" "${fortified:?--fortified is missing}" "${license:?--license is missing}"
readelf=${readelf:-readelf}
need "$readelf" binutils
need dpkg-deb dpkg
need dpkg-parsechangelog dpkg-dev

if [ "$mode" = debs ]; then
  : "${packages:?--packages is missing}"
  deb_version=$(package_version "$source")
  version=${deb_version%-*}
  scratch=$packages/check
  rm -rf "$scratch"
  mkdir -p "$scratch"
else
  : "${scratch:?--scratch is missing}" "${version:?--version is missing}"
  need dpkg-buildpackage dpkg-dev
  need dh debhelper
  packages=$scratch

  rm -rf "$scratch"
  copy_source "$source" "$scratch/eglprobe"
  mkdir -p "$scratch/tmp"
  # Nothing of the caller's environment but PATH: no compiler, flags or
  # DEB_BUILD_OPTIONS of its own.
  (cd "$scratch/eglprobe" && umask 077 &&
    env -i PATH="$PATH" TMPDIR="$scratch/tmp" LC_ALL=C.UTF-8 dpkg-buildpackage -us -uc -b) \
    >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; echo "dpkg-buildpackage failed"; exit 1; }
  # The package's version is debian/changelog's, VERSION with a Debian revision.
  deb_version=$(package_version "$scratch/eglprobe")
  if [ "${deb_version%-*}" != "$version" ] || [ "$deb_version" = "$version" ]; then
    fail "debian/changelog's version is $deb_version, want $version-REVISION"
  fi
  # The build runs the build-time tests (it passed them, or it failed), and
  # only those: the stand-in table and Mesa's surfaceless platform, which need
  # no tool of the suite's.
  set -- "$scratch"/eglprobe/obj-*/CTestTestfile.cmake
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "the package's build configured no tests"
    exit 1
  fi
  tests_dir=$(dirname "$1")
  registered() { (cd "$tests_dir" && ctest -N "$@") | sed -n 's/^Total Tests: *//p'; }
  [ "$(registered -R '^real-egl\.surfaceless$')" = 1 ] || fail "the package's build has no real-egl.surfaceless"
  [ "$(registered -R '^standin\.')" -gt 0 ] || fail "the package's build has no stand-in table"
  others=$(registered -E '^(standin\..*|real-egl\.surfaceless)$')
  [ "$others" = 0 ] || fail "the package's build registers $others tests beyond the stand-in table and surfaceless"
fi
deb="$packages/eglprobe_${deb_version}_$arch.deb"
dbgsym="$packages/eglprobe-dbgsym_${deb_version}_$arch.deb"
for package in "$deb" "$dbgsym"; do
  [ -f "$package" ] || { echo "no $package:"; ls "$packages"; exit 1; }
done

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = eglprobe ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$deb_version" ] || fail "Version: $(field Version), want $deb_version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), want $arch"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Worked out from the binary: the EGL library's package and the C library's.
depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | words)
[ "$depends" = "libc6 libegl1" ] || fail "Depends: $(field Depends), want libc6 and libegl1"

# What an install holds, below the package's prefix, with the manual page and
# the changelog compressed as Debian wants, debian/changelog beside it and
# lintian's overrides; all root's, in the modes of an installation.
names() { dpkg-deb --fsys-tarfile "$1" | tar tf - | grep -v '/$' | words; }
files=$(names "$deb")
want=$( (below ./usr "$installed_files" | tr ' ' '\n' |
  sed 's|^\./usr/share/man/.*|&.gz|; s|^\./usr/share/doc/eglprobe/changelog$|&.gz|'
  echo
  echo ./usr/share/doc/eglprobe/changelog.Debian.gz
  echo ./usr/share/lintian/overrides/eglprobe) | words)
[ "$files" = "$want" ] || fail "holds: $files
want:  $want"
check_modes "$deb"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $NF " belongs to " $2; bad = 1 } END { exit bad }' ||
  status=1

root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
probe="$root/usr/bin/eglprobe"
sh "$here/check-elf.sh" linkage --readelf "$readelf" --def "$def" "$probe" || status=1
if [ "$mode" = contents ]; then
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
  sh "$here/check-elf.sh" hardening --readelf "$readelf" --compile-commands "$1" --fortified "$fortified" "$probe" ||
    status=1
else
  sh "$here/check-elf.sh" hardening --readelf "$readelf" --fortified "$fortified" "$probe" || status=1
fi
gzip -dc "$root/usr/share/man/man1/eglprobe.1.gz" | grep -q "^\.TH EGLPROBE 1 .*\"eglprobe $version\"" ||
  fail "the manual page does not carry version $version"
# The license, whole, in the copyright file's License paragraph.
copyright="$root/usr/share/doc/eglprobe/copyright"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no Expat license"
sed -n '/^Permission/,$p' "$license" | sed 's/^$/./; s/^/ /' >"$scratch/license-paragraph"
sed -n '/^License: Expat$/,$p' "$copyright" | sed 1d | cmp -s - "$scratch/license-paragraph" ||
  fail "the copyright file does not hold the license text of $license"
# The upstream changelog is CHANGELOG.md; the packaging's is debian/changelog.
gzip -dc "$root/usr/share/doc/eglprobe/changelog.gz" | cmp -s - "$source/CHANGELOG.md" ||
  fail "the changelog is not CHANGELOG.md"
gzip -dc "$root/usr/share/doc/eglprobe/changelog.Debian.gz" | cmp -s - "$source/debian/changelog" ||
  fail "changelog.Debian is not debian/changelog"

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
[ "$(dpkg-deb --field "$dbgsym" Depends)" = "eglprobe (= $deb_version)" ] ||
  fail "eglprobe-dbgsym depends on '$(dpkg-deb --field "$dbgsym" Depends)', want 'eglprobe (= $deb_version)'"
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
  # The five globals, as binary.globals reads them from the unstripped build
  # (readelf remarks here too).
  sh "$here/check-elf.sh" globals --readelf "$readelf" "$debug" 2>/dev/null || status=1
fi
exit $status
