# Sourced by the suite's shell tools: their shared helpers.
# shellcheck shell=sh disable=SC2034 # status and subject are the sourcing tool's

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

# missing WHAT PACKAGE: the one way to say that a tool (or a module, or data
# a tool needs) is missing: on standard error, naming the Debian package to
# install, with status 127 (the shell's own for a command not found). The
# scripts users run (scripts/) say it so too. need TOOL PACKAGE says it
# unless TOOL, a name on PATH or a path, is there.
missing() {
  echo "$1 not found: install Debian's $2" >&2
  exit 127
}
need() {
  command -v "$1" >/dev/null || missing "$1" "$2"
}

# A sorted, one-line list of the words read.
words() {
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# def_exports DEF: the sorted names a module-definition file exports.
def_exports() {
  sed 's/;.*//' "$1" | awk 'exports && NF { print $1 } /^[[:space:]]*EXPORTS/ { exports = 1 }' | words
}

usage() {
  echo "usage: $*" >&2
  exit 2
}

# take_folder NAME WHAT ARG...: the scripts' one FOLDER argument, [--] FOLDER,
# read into $folder: made, as an absolute path. --help prints the usage of
# the script NAME, which WHAT describes, and exits; anything else but one
# folder prints it on standard error and exits with status 2. A folder that
# starts with - is taken only after --.
take_folder() {
  name=$1 what=$2
  shift 2
  case ${1:-} in
  --help | -h) [ $# -ne 1 ] || { printf 'usage: %s [--] FOLDER\n%s\n' "$name" "$what"; exit 0; } ;;
  --) shift; [ $# -ne 1 ] || [ -z "$1" ] || folder=$1 ;;
  -* | '') ;;
  *) [ $# -ne 1 ] || folder=$1 ;;
  esac
  [ -n "${folder:-}" ] || usage "$name [--] FOLDER"
  case $folder in /*) ;; *) folder=./$folder ;; esac
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)
}

# take_options NAMES ARG...: the tools' options are --NAME VALUE pairs. Reads
# them from the front of ARG..., up to the end, a "--" (read too) or the first
# word that is not an option, and sets each variable NAME (dashes as
# underscores) to its VALUE, where NAME is one of the space-separated NAMES; any
# other option is a usage error. $taken is how many words it read, for the
# caller to shift.
take_options() {
  names=$1
  shift
  taken=0
  while [ $# -gt 0 ]; do
    case $1 in
    --) taken=$((taken + 1)); return 0 ;;
    --*) ;;
    *) return 0 ;;
    esac
    [ $# -ge 2 ] || usage "$1 needs a value"
    name=${1#--}
    case " $names " in *" $name "*) ;; *) usage "unknown option $1" ;; esac
    # Only a listed name reaches eval, and the value goes through unexpanded.
    eval "$(echo "$name" | tr - _)=\$2"
    shift 2
    taken=$((taken + 2))
  done
}

# make_package CPACK BUILD_DIR GENERATOR SCRATCH: the build's package, made by
# CPack afresh in SCRATCH.
make_package() {
  rm -rf "$4"
  mkdir -p "$4"
  "$1" --config "$2/CPackConfig.cmake" -G "$3" -B "$4" >"$4/cpack.log" 2>&1 ||
    { cat "$4/cpack.log"; exit 1; }
}

# copy_source SOURCE DEST: the source as a fresh checkout has it, in DEST:
# without .git, build/ (left out whole, unread: it may hold a whole root file
# system) and any other CMake build tree inside it.
copy_source() {
  mkdir -p "$2"
  (cd "$1" && tar cf - --exclude=./.git --exclude=./build --exclude-tag-all=CMakeCache.txt .) | (cd "$2" && tar xf -)
}

# deb_build_options ARCH: what dpkg-buildpackage needs besides -us -uc -b to
# build for ARCH: a cross build's -a and profiles, or nothing for this machine's.
deb_build_options() {
  if [ "$1" != "$(dpkg --print-architecture)" ]; then
    echo "-a$1 -Pcross,nocheck"
  fi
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
