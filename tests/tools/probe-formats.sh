#!/bin/sh
# The probe's printf formats, one a line, as its source spells them, escapes
# and final \n kept: the first string of each printf and fprintf call in
# SOURCE/src/. readme.messages and readme.claims both read the probe's lines
# here, so they cannot disagree on what it prints.
#   probe-formats.sh --source SOURCE
set -eu
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

source=''
take_options "source" "$@"
shift "$taken"
{ [ -d "$source" ] && [ $# -eq 0 ]; } || usage "probe-formats.sh --source SOURCE"

formats=$(sed -n 's/.*\bf\{0,1\}printf(\(stderr, *\)\{0,1\}"\(\([^"\\]\|\\.\)*\)".*/\2/p' "$source"/src/*.cpp)
[ -n "$formats" ] || { echo "$source/src/ holds no printf or fprintf with a format" >&2; exit 1; }
printf '%s\n' "$formats"
