#!/bin/sh
# Makes a release of the commit checked out: runs the whole suite, then
# collects every package it made into build/release/VERSION/ (each
# architecture's .deb with its -dbgsym, from sbuild, and the Windows zip)
# with a source tarball, the Debian source package made from it, and
# SHA256SUMS, and prints the command that tags the release. It tags, signs and
# uploads nothing.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
me=release.sh
# need, package_version and architectures (lib.sh).
# shellcheck source=lib.sh
. scripts/lib.sh

help() {
  cat <<EOF
usage: $me          runs the suite and collects the release in
                           build/release/VERSION/
       $me --help
It refuses a tree with uncommitted changes, and a version that CHANGELOG.md's
newest release and debian/changelog do not both give; the suite fails where
CMakeLists.txt's is another.
doc/release-checklist.md says what comes before and after.
EOF
}
case "$#:${1:-}" in
0:) ;;
1:--help | 1:-h) help; exit 0 ;;
*) help >&2; exit 2 ;;
esac
refuse() {
  echo "$me: $*" >&2
  exit 1
}

git rev-parse --is-inside-work-tree >/dev/null 2>&1 || refuse "$top is not a git checkout: a release is of a commit"
[ -z "$(git status --porcelain)" ] || refuse "the tree has uncommitted changes: a release is of a commit, as it stands"
# The version is the package's, the upstream part of debian/changelog's
# newest entry (VERSION-REVISION), and CHANGELOG.md's newest release must be
# it. project() in CMakeLists.txt gives it too, or the suite's package.deb
# fails.
need dpkg-parsechangelog dpkg-dev
deb_version=$(package_version .)
version=${deb_version%-*}
changelog_version=$(sed -n 's/^## \([^ ]*\) - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$/\1/p' CHANGELOG.md | head -n 1)
[ "$version" = "$changelog_version" ] ||
  refuse "the version is not one: debian/changelog says '$deb_version', CHANGELOG.md's newest release '$changelog_version'"
commit=$(git rev-parse HEAD)

scripts/test.sh || refuse "the suite failed: there is no release of $commit"

echo "Collecting release $version of $commit"
out=$top/build/release/$version
rm -rf "$out"
mkdir -p "$out"
# One .deb an architecture of debian/architectures, with its -dbgsym: what
# sbuild made in the first root the list names for it (Debian's jobs, in
# build/debian-jobs/ROOT-ARCH). Their version is debian/changelog's.
while read -r arch _ _ root _; do
  for deb in eglprobe eglprobe-dbgsym; do
    deb=$top/build/debian-jobs/$root-$arch/${deb}_${deb_version}_$arch.deb
    [ -f "$deb" ] || refuse "the suite made no $deb"
    cp "$deb" "$out/"
  done
done <<EOF
$(architectures .)
EOF
zip=$top/build/ci-windows-x64/tests/package/eglprobe-$version-win64.zip
[ -f "$zip" ] || refuse "the suite made no $zip"
cp "$zip" "$out/"
# The source tarball is the Debian source package's orig tarball, the
# commit's tree (git archive).
scripts/source-package.sh "$out" >/dev/null
cp "$out/eglprobe_$version.orig.tar.gz" "$out/eglprobe-$version.tar.gz"
(cd "$out" && LC_ALL=C && export LC_ALL && sha256sum -- * >SHA256SUMS)

echo "Release $version of $commit, in $out:"
(cd "$out" && LC_ALL=C && export LC_ALL && ls -1)
echo "Tag it, signed, and push the tag (doc/release-checklist.md):"
echo "  git tag -s v$version -m 'eglprobe $version' $commit && git push origin v$version"
