# Sourced by the suite's shell tools, each in a folder of tests/: their shared
# helpers, and those they share with the scripts users run (need, missing,
# usage, take_options, copy_source, package_version...).
# shellcheck shell=sh disable=SC2034 # status and subject are the sourcing tool's
# shellcheck source=../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

# $status is a check's verdict, and nothing else: 0, or 1 once fail has said
# what is wrong. fail goes on, so that one run lists every finding, and the
# tool exits with $status; a tool that checks one file names it in $subject,
# which begins each finding. An exit code a tool keeps is $code.
status=0
subject=
fail() {
  echo "${subject:+$subject: }$*"
  status=1
}

# A sorted, one-line list of the words read.
words() {
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# def_exports DEF: the sorted names a module-definition file exports.
def_exports() {
  sed 's/;.*//' "$1" | awk 'exports && NF { print $1 } /^[[:space:]]*EXPORTS/ { exports = 1 }' | words
}

# make_package CPACK BUILD_DIR GENERATOR SCRATCH: the build's package, made by
# CPack afresh in SCRATCH.
make_package() {
  rm -rf "$4"
  mkdir -p "$4"
  "$1" --config "$2/CPackConfig.cmake" -G "$3" -B "$4" >"$4/cpack.log" 2>&1 ||
    { cat "$4/cpack.log"; exit 1; }
}

# git_copy SOURCE COPY: a git repository of one commit in COPY, of the source
# as a fresh checkout has it (copy_source); from then on git runs in it, as
# one fixed committer.
git_copy() {
  copy_source "$1" "$2"
  git_copy=$2
  git() { command git -C "$git_copy" -c user.name=eglprobe -c user.email=eglprobe@example.org "$@"; }
  git init -q
  git add -A
  git commit -q -m copy
}

# listing PACKAGE: a .deb's or a .zip's entries, as tar tv lists them.
listing() {
  case $1 in
  *.deb) dpkg-deb --contents "$1" ;;
  *) (cd "$(dirname "$1")" && "${cmake:-cmake}" -E tar tvf "${1##*/}") ;;
  esac
}

# check_modes PACKAGE: every folder and the executable (bin/eglprobe,
# eglprobe.exe) 0755, every other file 0644, whatever umask it was built under.
check_modes() {
  listing "$1" | awk '
    { mode = $1; path = $NF }
    mode ~ /^d/ && mode != "drwxr-xr-x" { print "folder " path " is " mode; bad = 1 }
    mode ~ /^-/ && path ~ /(^|\/)(bin\/eglprobe|eglprobe\.exe)$/ && mode != "-rwxr-xr-x" { print path " is " mode; bad = 1 }
    mode ~ /^-/ && path !~ /(^|\/)(bin\/eglprobe|eglprobe\.exe)$/ && mode != "-rw-r--r--" { print path " is " mode; bad = 1 }
    END { exit bad }' || status=1
}

# below PREFIX FILES: the sorted list of FILES (comma-separated paths that
# `cmake --install` puts under its prefix), each below PREFIX.
below() {
  echo "$2" | tr ',' '\n' | sed "s|^|$1/|" | words
}
