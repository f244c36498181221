#!/bin/sh
# Reads back from the built eglprobe what it needs from the system.
#   check-binary.sh linkage READELF BINARY
set -eu

mode=$1 readelf=$2 binary=$3
command -v "$readelf" >/dev/null || { echo "readelf not found (Debian package binutils)"; exit 1; }

status=0
fail() { echo "$binary: $*"; status=1; }
words() { sort | tr '\n' ' ' | sed 's/ $//'; }

case $mode in
linkage)
  needed=$("$readelf" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | words)
  [ "$needed" = "libEGL.so.1 libc.so.6" ] ||
    fail "needs '$needed', want 'libEGL.so.1 libc.so.6'"

  egl=$("$readelf" -W --dyn-syms "$binary" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' |
    grep '^egl' | words)
  [ "$egl" = "eglChooseConfig eglGetDisplay eglInitialize" ] ||
    fail "imports '$egl' from EGL, want 'eglChooseConfig eglGetDisplay eglInitialize'"

  # A C++ static initialiser shows as a _GLOBAL__sub_I_ function.
  if "$readelf" -W -s "$binary" | grep -q '_GLOBAL__sub_I_'; then
    fail "has static initialisers"
  fi
  ;;
*)
  echo "unknown mode '$mode'"
  exit 2
  ;;
esac
exit $status
