#!/bin/sh
# Makes the Debian source package of the working tree, as it stands, in
# FOLDER: eglprobe_UPSTREAM.orig.tar.gz (the tree by git archive, as
# scripts/release.sh's source tarball is made; byte for byte that tarball where
# the tree is HEAD's), eglprobe_VERSION.debian.tar.xz and eglprobe_VERSION.dsc,
# unsigned; VERSION is debian/changelog's. It prints the .dsc's path. FOLDER,
# where it is inside the tree, is left out of the tarball.
set -eu
me=source-package.sh
# need, take_folder and usage's status (lib.sh).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

take_folder "$me" "makes the source package of the working tree (with uncommitted changes and
files git does not ignore) in FOLDER: eglprobe_UPSTREAM.orig.tar.gz, the tree
as scripts/release.sh archives a commit, eglprobe_VERSION.debian.tar.xz and
eglprobe_VERSION.dsc, unsigned. It prints the .dsc's path." "$@"
out=$folder
cd "$(dirname "$0")/.."
top=$(pwd)
refuse() {
  echo "$me: $*" >&2
  exit 1
}
need git git
need dpkg-source dpkg-dev
# The tools' words, parsed below, and the archives' order, are C's.
LC_ALL=C
export LC_ALL

# The checkout's own repository, not one that a copy of it lies in.
prefix=$(git rev-parse --show-prefix 2>/dev/null) || refuse "$top is not a git checkout: the tarball is git's archive"
[ -z "$prefix" ] || refuse "$top is not a git checkout, but a folder ($prefix) of another one"
version=$(package_version .)
upstream=${version%-*}
[ "$upstream" != "$version" ] || refuse "debian/changelog's version, $version, has no Debian revision"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/eglprobe-source.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# The working tree as a commit would hold it, in an index of its own (the
# checkout's is left alone). Where it is HEAD's tree, HEAD is archived, as
# scripts/release.sh does; else a commit of that tree, with HEAD's names and
# dates, so that the same tree always gives the same bytes. The commit is
# referred to by nothing: git's garbage collection removes it.
cp "$(git rev-parse --path-format=absolute --git-path index)" "$tmp/index" 2>/dev/null || :
GIT_INDEX_FILE=$tmp/index git add -A
# A FOLDER inside the tree, and what an earlier run left there, is no source.
case $out in
"$top"/*) GIT_INDEX_FILE=$tmp/index git rm -r -q --cached --ignore-unmatch -- "${out#"$top"/}" ;;
esac
tree=$(GIT_INDEX_FILE=$tmp/index git write-tree)
commit=$(git rev-parse --verify -q HEAD || :)
if [ -z "$commit" ] || [ "$tree" != "$(git rev-parse "$commit^{tree}")" ]; then
  [ -n "$commit" ] || refuse "the checkout has no commit to take names and dates from"
  author() { git log -1 --date=raw --format="$1" "$commit"; }
  GIT_AUTHOR_NAME=$(author %an) GIT_AUTHOR_EMAIL=$(author %ae) GIT_AUTHOR_DATE=$(author %ad)
  GIT_COMMITTER_NAME=$(author %cn) GIT_COMMITTER_EMAIL=$(author %ce) GIT_COMMITTER_DATE=$(author %cd)
  export GIT_AUTHOR_NAME GIT_AUTHOR_EMAIL GIT_AUTHOR_DATE GIT_COMMITTER_NAME GIT_COMMITTER_EMAIL GIT_COMMITTER_DATE
  commit=$(echo "The working tree of $commit" | git commit-tree -p "$commit" "$tree")
fi

orig=eglprobe_$upstream.orig.tar.gz
# The modes dpkg-source packs are the tarball's, whoever runs this.
umask 022
mkdir "$tmp/source"
git archive --format=tar.gz --prefix="eglprobe-$upstream/" -o "$tmp/source/$orig" "$commit"
tar --no-same-owner --no-same-permissions -xzf "$tmp/source/$orig" -C "$tmp/source"
(cd "$tmp/source" && dpkg-source -b "eglprobe-$upstream") >"$tmp/dpkg-source.log" 2>&1 ||
  { cat "$tmp/dpkg-source.log" >&2; refuse "dpkg-source -b failed"; }
for file in "$orig" "eglprobe_$version.debian.tar.xz" "eglprobe_$version.dsc"; do
  mv -f "$tmp/source/$file" "$out/$file"
done
echo "$out/eglprobe_$version.dsc"
