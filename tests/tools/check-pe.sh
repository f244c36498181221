#!/bin/sh
# Reads back from built Windows binaries what they need from the system.
#   check-pe.sh imports     --objdump OBJDUMP --def LIBEGL_DEF EXE
#   check-pe.sh dll-imports --objdump OBJDUMP DLL...   (DLLs that go together)
#   check-pe.sh version     --windres WINDRES --version VERSION EXE
# LIBEGL_DEF is the list of calls the .exe must import from libEGL.dll, by name.
set -eu
. "$(dirname "$0")/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
tool='' def='' version=''
while [ $# -gt 1 ]; do
  case $1 in
  --objdump | --windres) tool=$2 ;;
  --def) def=$2 ;;
  --version) version=$2 ;;
  *) break ;;
  esac
  shift 2
done
[ -n "$tool" ] && [ $# -gt 0 ] || usage "check-pe.sh imports|dll-imports|version [OPTION VALUE]... FILE..."
need "$tool" binutils-mingw-w64-x86-64
binary=$1
fail() { echo "$binary: $*"; status=1; }
dlls_of() { "$tool" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]'; }

case $mode in
imports)
  [ -f "$def" ] || usage "check-pe.sh imports --objdump OBJDUMP --def LIBEGL_DEF EXE"
  dlls=$(dlls_of "$binary" | words)
  case " $dlls " in *" libegl.dll "*) ;; *) fail "does not import libEGL.dll" ;; esac
  # Beside libEGL.dll, only what every 64-bit Windows has: no GNU runtime DLLs.
  for dll in $dlls; do
    case $dll in
    libegl.dll | kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) fail "imports $dll, which a stock Windows does not have" ;;
    esac
  done

  want=$(def_exports "$def")
  egl=$("$tool" -p "$binary" | awk '
    /DLL Name:/ { from_egl = (tolower($3) == "libegl.dll"); next }
    NF == 0 { from_egl = 0 }
    from_egl && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | words)
  [ "$egl" = "$want" ] || fail "imports '$egl' from libEGL.dll, want '$want'"
  ;;
dll-imports)
  # Beside each other, only DLLs that every 64-bit Windows from 7 on has: the
  # kernel, windows and drawing, and the C runtime. No GNU runtime DLLs, and no
  # api-ms-win-core-* sets, which Windows 7 lacks.
  ours=$(for dll in "$@"; do basename "$dll"; done | tr '[:upper:]' '[:lower:]')
  for binary in "$@"; do
    for dll in $(dlls_of "$binary"); do
      case $dll in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | msvcrt.dll) continue ;;
      esac
      echo "$ours" | grep -q -x -F "$dll" || fail "imports $dll, which a stock Windows does not have"
    done
  done
  ;;
version)
  # The version resource, decompiled: Explorer's Properties, Details.
  [ -n "$version" ] || usage "check-pe.sh version --windres WINDRES --version VERSION EXE"
  rc=$("$tool" -i "$binary" -O rc 2>&1) || { echo "$rc"; fail "has no resources windres can read"; exit 1; }
  numbers=$(echo "$version" | tr '.' ',' | sed 's/,/, /g')
  for want in "FILEVERSION $numbers, 0" "PRODUCTVERSION $numbers, 0" \
    "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"OriginalFilename\", \"eglprobe.exe\"" "VALUE \"ProductName\", \"eglprobe\"" \
    "VALUE \"FileDescription\", \"[^\"]" "VALUE \"LegalCopyright\", \"Copyright [^\"]"; do
    echo "$rc" | grep -q "^ *$want" || fail "has no '$want' in its version resource"
  done
  ;;
*) usage "check-pe.sh imports|dll-imports|version ..." ;;
esac
exit $status
