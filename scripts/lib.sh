# Sourced by the scripts users run, and by the suite's tools through
# tests/tools/lib.sh: what both say and read the same way.
# shellcheck shell=sh

# missing WHAT PACKAGE: the one way to say that a tool (or a module, or data
# a tool needs) is missing: on standard error, naming the Debian package to
# install, with status 127 (the shell's own for a command not found). need
# TOOL PACKAGE says it unless TOOL, a name on PATH or a path, is there.
missing() {
  echo "$1 not found: install Debian's $2" >&2
  exit 127
}
need() {
  command -v "$1" >/dev/null || missing "$1" "$2"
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

# copy_source SOURCE DEST: the source as a fresh checkout has it, in DEST:
# without .git, build/ (left out whole, unread: it may hold a whole root file
# system) and any other CMake build tree inside it.
copy_source() {
  mkdir -p "$2"
  (cd "$1" && tar cf - --exclude=./.git --exclude=./build --exclude-tag-all=CMakeCache.txt .) | (cd "$2" && tar xf -)
}

# package_version SOURCE: the Debian package's version, VERSION-REVISION,
# as debian/changelog's newest entry gives it, in the source tree SOURCE.
package_version() {
  dpkg-parsechangelog -l "$1/debian/changelog" -S Version
}

# The Debian releases that roots are made of, by the name the scripts take:
# release_suites RELEASE prints its suites as its machines have them, the
# codename first and the security suite, where it has one, last; codename
# RELEASE the first.
release_suites() {
  case $1 in
  debian11) echo "bullseye bullseye-updates bullseye-security" ;;
  debian12) echo "bookworm bookworm-updates bookworm-security" ;;
  debian13) echo "trixie trixie-updates trixie-security" ;;
  unstable) echo sid ;;
  *) return 1 ;;
  esac
}
codename() {
  release_suites "$1" | cut -d ' ' -f 1
}

# A root that sbuild builds in is a release, or a release without its
# security suite (RELEASE-nosecurity), where that suite lacks an
# architecture: root_release ROOT and root_suites ROOT.
root_release() {
  echo "${1%-nosecurity}"
}
root_suites() {
  case $1 in
  *-nosecurity) release_suites "${1%-nosecurity}" | sed 's/ [^ ]*-security$//' ;;
  *) release_suites "$1" ;;
  esac
}

# architectures SOURCE: the rows of SOURCE/debian/architectures, the one list
# of the architectures, without its comments: NAME TRIPLET EMULATOR ROOT...
architectures() {
  sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1/debian/architectures"
}

# archive_uri SUITE: the mirror that this machine's apt takes SUITE from:
# Debian's archive, or its security archive for a -security suite. A machine
# behind a local mirror or a proxy makes its roots from what its own apt
# trusts. Fails, saying so, where apt names none (before apt-get update, too).
# archive_entry SUITE: that mirror's "deb URI SUITE main" line.
# read_archives, called outside $(...) first, reads apt's list of them once
# for all the calls after it ("URI LABEL" a line), which takes apt a second.
archives=''
read_archives() {
  # shellcheck disable=SC2016 # $(...) is apt's own field syntax
  [ -n "$archives" ] || archives=$(apt-get indextargets --format '$(REPO_URI) $(LABEL)' 'Target-Of: deb')
}
archive_uri() {
  case $1 in *-security) label=Debian-Security ;; *) label=Debian ;; esac
  read_archives
  uri=$(printf '%s\n' "$archives" | awk -v label="$label" '{ uri = $1; sub(/^[^ ]* /, "") } $0 == label { print uri; exit }')
  [ -n "$uri" ] || { echo "apt names no archive labelled $label to take $1 from (has apt-get update run?)" >&2; return 1; }
  echo "${uri%/}"
}
archive_entry() {
  uri=$(archive_uri "$1") || return 1
  echo "deb $uri $1 main"
}
