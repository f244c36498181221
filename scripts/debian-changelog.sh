#!/bin/sh
# Writes debian/changelog from CHANGELOG.md, the one changelog people write:
# every release there ("## VERSION - YYYY-MM-DD") with its items, signed by the
# maintainer in debian/control. dpkg-buildpackage reads the version and date
# from debian/changelog before anything is built, so the file is committed; the
# test package.changelog fails when it is not what this script makes.
#   debian-changelog.sh           rewrites debian/changelog
#   debian-changelog.sh --check   changes nothing; status 1, with the
#                                 difference, if debian/changelog is out of date
set -eu
cd "$(dirname "$0")/.."
# date's day and month names, and awk's idea of a letter, are C's.
LC_ALL=C
export LC_ALL

help() {
  cat <<EOF
usage: debian-changelog.sh          rewrites debian/changelog from CHANGELOG.md
       debian-changelog.sh --check  changes nothing; status 1, with the
                                    difference, if debian/changelog is out of
                                    date
       debian-changelog.sh --help
EOF
}
case "$#:${1:-}" in
0: | 1:--check) ;;
1:--help | 1:-h) help; exit 0 ;;
*) help >&2; exit 2 ;;
esac

source=$(sed -n 's/^Source: *//p' debian/control)
maintainer=$(sed -n 's/^Maintainer: *//p' debian/control)
if [ -z "$source" ] || [ -z "$maintainer" ]; then
  echo "$0: debian/control names no Source or Maintainer" >&2
  exit 1
fi

# Releases of one day are a second apart, oldest first, since a Debian
# changelog's dates must rise; date(1) spells the time as RFC 5322 wants it.
# An item is a "- " line and the lines indented below it; a paragraph of its
# own, such as "First release.", is an item too.
changelog=$(awk -v source="$source" -v maintainer="$maintainer" '
  /^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/ {
    n++; version[n] = $2; day[n] = $4; items[n] = ""; in_item = 0; next
  }
  n == 0 || /^#/ { next }
  /^$/ { in_item = 0; next }
  /^- / { items[n] = items[n] "  * " substr($0, 3) "\n"; in_item = 1; next }
  in_item { sub(/^ +/, ""); items[n] = items[n] "    " $0 "\n"; next }
  { items[n] = items[n] "  * " $0 "\n"; in_item = 1 }
  END {
    if (n == 0) { print "CHANGELOG.md has no release heading \"## VERSION - YYYY-MM-DD\"" > "/dev/stderr"; exit 1 }
    second[n] = 0
    for (i = n - 1; i >= 1; i--) second[i] = day[i] == day[i + 1] ? second[i + 1] + 1 : 0
    for (i = 1; i <= n; i++) {
      command = sprintf("date -u -R -d \"%s 00:00:%02d\"", day[i], second[i])
      if ((command | getline stamp) <= 0) exit 1
      close(command)
      printf "%s%s (%s) unstable; urgency=medium\n\n%s\n -- %s  %s\n", (i > 1 ? "\n" : ""), source, version[i], items[i], maintainer, stamp
    }
  }' CHANGELOG.md)

if [ "${1:-}" = --check ]; then
  printf '%s\n' "$changelog" | diff -u debian/changelog - ||
    { echo "debian/changelog is not what CHANGELOG.md makes: run scripts/debian-changelog.sh"; exit 1; }
else
  printf '%s\n' "$changelog" >debian/changelog
fi
