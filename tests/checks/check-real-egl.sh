#!/bin/sh
# One run of eglprobe against the machine's real EGL, as a user runs it, and
# what it must answer: the one copy of these expectations, which the suite's
# real-egl tests and the package's as-installed tests (debian/tests) both run.
#   check-real-egl.sh CASE [--] COMMAND...
# COMMAND runs the probe (an emulator before it, where the build needs one).
# CASE is one of:
#   surfaceless        Mesa's surfaceless platform: the version and a config
#   x11                an X server of its own (Xvfb): the same
#   x11-closed-stdout  the same, with standard output closed: the X connection
#                      would take its descriptor and the report; one line on
#                      standard error and status 1
#   wayland            a headless weston of its own: up to Mesa 25, its software
#                      path on Wayland offers no pbuffer configuration, so the
#                      answer is the no-configuration line; Mesa 26 offers one
#                      (Debian's libegl-mesa0 says which Mesa this is)
# Mesa's own log lines on standard error ("MESA-EGL: warning: ..."; Mesa 26
# warns of Xvfb's missing DRI3) are the library's, not the probe's: they are
# left out of what is compared.
# Nothing of the caller's session may decide the outcome: its display,
# compositor, platform and library settings are unset, and so is the stand-in
# libEGL's record file, without which the stand-in refuses to answer: a run
# that reaches it in the real library's place fails.
set -eu
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"
wrappers=$(cd "$(dirname "$0")/../wrappers" && pwd)

case_name=${1:-}
[ $# -gt 0 ] && shift
[ "${1:-}" != -- ] || shift
[ $# -gt 0 ] || usage "check-real-egl.sh surfaceless|x11|x11-closed-stdout|wayland [--] COMMAND..."
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR EGL_PLATFORM LD_LIBRARY_PATH \
  __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS STANDIN_RECORD

# The session each case runs in (the wrappers' paths may hold spaces).
in_session() { "$@"; }
want_status=0 want_out='' want_err=''
case $case_name in
surfaceless) platform=surfaceless want_out=config ;;
x11)
  platform=x11 want_out=config
  in_session() { sh "$wrappers/session.sh" xvfb "$@"; } ;;
x11-closed-stdout)
  platform=x11 want_status=1 want_err='failed to write output\n'
  in_session() { sh "$wrappers/session.sh" xvfb sh "$wrappers/with-closed.sh" stdout "$@"; } ;;
wayland)
  platform=wayland
  in_session() { sh "$wrappers/session.sh" weston "$@"; }
  mesa=$(dpkg-query -W -f '${Version}\n' libegl-mesa0 2>/dev/null | head -n 1)
  case $mesa in
  [0-9]*) ;;
  *) echo "no Mesa's version: Debian's libegl-mesa0 is not installed"; exit 1 ;;
  esac
  if [ "${mesa%%.*}" -ge 26 ]; then
    want_out=config
  else
    want_out='EGL: 1.5\nCould not get config for EGL display\n'
  fi ;;
*) usage "check-real-egl.sh surfaceless|x11|x11-closed-stdout|wayland [--] COMMAND..." ;;
esac

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Mesa keeps its shader cache there, not in the home folder.
MESA_SHADER_CACHE_DIR=$dir/mesa-shader-cache
export MESA_SHADER_CACHE_DIR
code=0
EGL_PLATFORM=$platform
export EGL_PLATFORM
in_session "$@" >"$dir/out" 2>"$dir/all-err" </dev/null || code=$?
grep -Ev '^MESA(-[A-Z]+)?: (warning|error): ' "$dir/all-err" >"$dir/err" || :

# shown TEXT: a text with each newline spelt [LF], so that a missing or extra
# one shows.
shown() { printf '%sx' "$1" | sed -e ':a' -e '$!N' -e '$!ba' -e 's/\n/[LF]/g' -e 's/x$//'; }
# same NAME WANT: the output file NAME holds WANT (printf's escapes) exactly,
# or, for WANT "config", the version line and one config line.
same() {
  got=$(cat "$dir/$1"; echo x)
  got=${got%x}
  if [ "$2" = config ]; then
    if ! printf '%s' "$got" | LC_ALL=C awk '
      NR == 1 && /^EGL: [0-9]+\.[0-9]+$/ { ok++ }
      NR == 2 && /^config:[0-9a-f]+ num_config:1$/ && length($1) == 23 { ok++ }
      END { exit !(NR == 2 && ok == 2) }' || [ "$(tail -c 1 "$dir/$1" | od -An -c | tr -d ' ')" != '\n' ]; then
      fail "$1: $(shown "$got"), not the version and one config line (a 16-digit handle)"
    fi
    return
  fi
  # shellcheck disable=SC2059 # the expectation holds printf's escapes
  want=$(printf "$2"; echo x)
  want=${want%x}
  [ "$got" = "$want" ] || fail "$1: $(shown "$got"), not $(shown "$want")"
}
subject="eglprobe, $case_name"
[ $code -eq $want_status ] || fail "status $code, not $want_status"
same out "$want_out"
same err "$want_err"
[ $status -ne 0 ] || echo "$subject: status $code, as it must be"
exit $status
