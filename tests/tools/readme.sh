#!/bin/sh
# The README as tests: the command blocks of README.md (and the manual page's
# examples) run as a user runs them, and the output they quote compared with
# what the commands print. The blocks and their test marks are read by
# readme-blocks.awk and readme-plan.awk; tests/README.md describes the marks.
#   readme.sh blocks --source SOURCE --known "NAME..." FILE...
#       lists every block of the FILEs and what becomes of it; fails on a block
#       without a mark, on a mark it cannot read, and on a test NAME that the
#       suite does not register or that runs nothing
#   readme.sh run NAME --source SOURCE --file "FILE..." --tree TREE
#       [--path FOLDER] [--unset "VAR..."] [--wineserver WINESERVER]
#       runs the blocks of the FILEs that test NAME runs, in order, each in a
#       shell of its own from the top of one copy of SOURCE in TREE, and
#       compares the outputs quoted after them
#   readme.sh console NAME --source SOURCE --file FILE --tree TREE --folder FOLDER -- PREFIX...
#       runs the command of each console transcript of NAME in FOLDER under
#       PREFIX (Wine, say; "eglprobe" is eglprobe.exe there) and compares
#       the rest of the transcript with what it prints
# Each FILE is relative to SOURCE. Each run gets a home and XDG folders in TREE, a
# runtime folder and TMPDIR of its own in /tmp, no display, none of the
# session's EGL settings, the C.UTF-8 locale, and TREE/staged/usr/local/bin
# first on PATH (FOLDER before that): a block marked DESTDIR installs there.
# Everything else it writes stays in TREE.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
test=
case $mode in
run | console)
  [ $# -gt 0 ] || usage "readme.sh $mode NAME --OPTION VALUE..."
  test=$1
  shift
  ;;
blocks) ;;
*) usage "readme.sh blocks|run|console ..." ;;
esac
source='' known='' file='' tree='' path='' unset='' wineserver='' folder=''
take_options "source known file tree path unset wineserver folder" "$@"
shift "$taken"
[ -d "$source" ] || usage "readme.sh $mode: --source SOURCE is missing"
source=$(cd "$source" && pwd)

# blocks FILE: FILE's blocks, as readme-blocks.awk prints them.
blocks() {
  case $1 in *.md) man=0 ;; *) man=1 ;; esac
  (cd "$source" && awk -v man=$man -f "$here/readme-blocks.awk" "$1")
}

if [ "$mode" = blocks ]; then
  [ $# -gt 0 ] || usage "readme.sh blocks --source SOURCE --known NAMES FILE..."
  for doc in "$@"; do
    blocks "$doc"
  done | awk -v mode=list -v known="$known" -f "$here/readme-plan.awk"
  exit
fi

if [ -z "$file" ] || [ -z "$tree" ]; then
  usage "readme.sh $mode NAME --source SOURCE --file FILE --tree TREE ..."
fi
if [ "$mode" = console ]; then
  [ -d "$folder" ] || usage "readme.sh console: --folder FOLDER is missing"
  [ $# -gt 0 ] || usage "readme.sh console: no PREFIX after --"
fi

rm -rf "$tree"
mkdir -p "$tree/plan" "$tree/home" "$tree/staged"
tree=$(cd "$tree" && pwd)
# The blocks' temporary and runtime folders are a private one in /tmp, removed
# at the end, whatever the tree's path: a Unix socket's path (weston's) holds
# at most 107 bytes, and xvfb-run cannot take a TMPDIR with a space.
short=$(mktemp -d /tmp/eglprobe-readme.XXXXXX)
trap 'rm -rf "$short"' EXIT
mkdir -p "$short/tmp" "$short/runtime"
chmod 700 "$short/runtime"
plan=$tree/plan
# Root-only blocks run only in a root file system made for the tests.
root=0
[ -f /etc/eglprobe-root ] && root=1
# The blocks of each FILE, in the order given.
for doc in $file; do
  blocks "$doc"
done | awk -v mode=plan -v name="$test" -v root=$root -v dir="$plan" -f "$here/readme-plan.awk" ||
  exit 1
[ -s "$plan/runs" ] || { echo "$file has nothing for readme.$test to run here"; exit 1; }

# A block runs in a user's shell, with nothing of the session's display, EGL
# or Wine settings, and its home and temporary folders in the tree; a console
# transcript in the environment that the suite gives Wine.
user_shell() {
  export HOME="$tree/home" TMPDIR="$short/tmp" XDG_RUNTIME_DIR="$short/runtime"
  # What the README quotes is in C's words.
  export LC_ALL=C.UTF-8
  unset LANGUAGE
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
  unset DISPLAY WAYLAND_DISPLAY EGL_PLATFORM LIBGL_ALWAYS_SOFTWARE LD_LIBRARY_PATH \
    __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS MESA_SHADER_CACHE_DIR \
    DESTDIR STANDIN_RECORD WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  for var in $unset; do
    unset "$var"
  done
  PATH="${path:+$path:}$tree/staged/usr/local/bin:$PATH"
}

# Where the blocks or the transcript run Wine, with the host's address-space
# randomization off, as the suite runs it (../wrappers/session.sh says why).
layout=''
if [ "$mode" = console ] || [ -n "$wineserver" ]; then
  need setarch util-linux
  layout='setarch -R'
fi

# The copy of the source that the blocks run in, as a fresh checkout has it.
work=$tree/eglprobe

if [ "$mode" = run ]; then
  user_shell
  copy_source "$source" "$work"
fi

# failed WHERE WHAT: a finding, with the run's output.
failed() {
  echo "$1: $2"
  status=1
}
show() {
  echo "  its output:"
  sed 's/^/  | /' "$1"
}

# compare N OUTPUT: each output quoted after run N shows, its lines in order
# (other lines may come between them), each line matched whole by its ERE.
compare() {
  k=1
  while [ -f "$plan/$1.expect.$k" ]; do
    at=0 line=0 shown=yes
    while IFS= read -r re; do
      line=$((line + 1))
      found=$(grep -n -x -E -e "$re" "$2" | awk -F: -v after="$at" '$1 > after { print $1; exit }') || :
      if [ -z "$found" ]; then
        shown=no
        break
      fi
      at=$found
    done <"$plan/$1.expect.$k"
    if [ $shown = yes ]; then
      echo "$where: output $k compared"
    else
      failed "$where" "it did not print the output quoted after it (number $k) from its line $line on: '$(sed -n "${line}p" "$plan/$1.quoted.$k")'"
      echo "  quoted:"
      sed 's/^/  | /' "$plan/$1.quoted.$k"
      show "$2"
    fi
    k=$((k + 1))
  done
}

tab=$(printf '\t')
status=0
while IFS="$tab" read -r n kind where destdir; do
  state=$plan/$n
  if [ "$kind" = console ]; then
    command=$(cat "$state.console")
    word=${command%% *}
    arguments=${command#"$word"}
    case $word in *.exe) ;; *) word=$word.exe ;; esac
    code=0
    # shellcheck disable=SC2086 # the transcript's arguments, one word each
    (cd "$folder" && exec setarch -R "$@" "$word" $arguments) </dev/null >"$state.out" 2>&1 || code=$?
    echo "$where: ran '$command' in $folder (status $code)"
    # A console shows no CR.
    tr -d '\r' <"$state.out" >"$state.shown"
    compare "$n" "$state.shown"
    continue
  fi

  # The block in a shell of its own, which records at its end where it left
  # the shell: its folder, its environment and the processes still running
  # (those, on a failure too).
  # shellcheck disable=SC2016 # expanded by the block's shell
  {
    printf "readme_state='%s'\n" "$state"
    echo 'readme_failed() {'
    echo '  jobs -p >"$readme_state.jobs"'
    echo '  echo "readme: $1: this command failed, with status $2" >&2'
    echo '  exit "$2"'
    echo '}'
    echo 'pwd >"$readme_state.pwd-before"; env | LC_ALL=C sort >"$readme_state.env-before"'
    cat "$state.sh"
    echo 'pwd >"$readme_state.pwd-after"; env | LC_ALL=C sort >"$readme_state.env-after"; jobs -p >"$readme_state.jobs"'
  } >"$state.run"
  : >"$state.jobs"
  code=0
  if [ "$destdir" = DESTDIR ]; then
    (cd "$work" && DESTDIR=$tree/staged exec $layout sh "$state.run") </dev/null >"$state.out" 2>&1 || code=$?
  else
    (cd "$work" && exec $layout sh "$state.run") </dev/null >"$state.out" 2>&1 || code=$?
  fi
  sed 's/\r$//' "$state.out" >"$state.shown"
  while read -r pid; do
    if kill -0 "$pid" 2>/dev/null; then
      failed "$where" "leaves a process running (ended now): $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
      kill "$pid" 2>/dev/null || :
    fi
  done <"$state.jobs"
  if [ $code -ne 0 ]; then
    failed "$where" "the block failed (status $code)"
    show "$state.shown"
    continue
  fi
  echo "$where: ran"
  compare "$n" "$state.shown"

  # What else it leaves in the user's shell.
  if ! cmp -s "$state.pwd-before" "$state.pwd-after"; then
    failed "$where" "leaves the shell in $(cat "$state.pwd-after")"
  fi
  ignore='^(PWD|OLDPWD|_|SHLVL)='
  grep -v -E "$ignore" "$state.env-before" >"$state.env-a" || :
  grep -v -E "$ignore" "$state.env-after" >"$state.env-b" || :
  if ! cmp -s "$state.env-a" "$state.env-b"; then
    failed "$where" "leaves the shell's environment changed:"
    diff "$state.env-a" "$state.env-b" | sed -n 's/^[<>] /  /p'
  fi
done <"$plan/runs"

if [ -n "$wineserver" ]; then
  "$wineserver" -k 2>/dev/null || :
  "$wineserver" -w 2>/dev/null || :
  # The prefix that the blocks' Wine made in the test's home: some 700 MB, of
  # no use once they ran.
  rm -rf --one-file-system "$tree/home/.wine"
fi
# What the runs leave in the temporary and runtime folders is left behind on a
# user's machine too; but for what tools leave there whatever the README says:
# the empty cc* files of MinGW-w64's binutils (windres, dlltool), and Wine 8's
# server folder (wine-*), which it keeps in TMPDIR.
for dir in tmp runtime; do
  left=$(cd "$short/$dir" && find . -mindepth 1 -maxdepth 1 ! \( -type f -name 'cc*' -empty \) ! \( -type d -name 'wine-*' \) |
    sed 's|^\./||' | words)
  [ -z "$left" ] || failed "readme.$test" "leaves in its $dir folder: $left"
done
exit $status
