#!/bin/sh
# Reads back from built Windows binaries what they need from the system.
#   check-pe.sh imports     --objdump OBJDUMP --def LIBEGL_DEF --crt CRT EXE
#   check-pe.sh dll-imports --objdump OBJDUMP DLL...   (DLLs that go together)
#   check-pe.sh version     --windres WINDRES --version VERSION EXE
# LIBEGL_DEF is the list of calls the .exe must import from libEGL.dll, by name;
# CRT the C runtime DLL it must use: msvcrt.dll (MinGW) or ucrtbase.dll (MSVC).
set -eu
. "$(dirname "$0")/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
tool='' def='' version='' crt=''
while [ $# -gt 1 ]; do
  case $1 in
  --objdump | --windres) tool=$2 ;;
  --def) def=$2 ;;
  --crt) crt=$2 ;;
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
  [ -f "$def" ] && [ -n "$crt" ] || usage "check-pe.sh imports --objdump OBJDUMP --def LIBEGL_DEF --crt CRT EXE"
  dlls=$(dlls_of "$binary" | words)
  for dll in libegl.dll "$crt"; do
    case " $dlls " in *" $dll "*) ;; *) fail "does not import $dll" ;; esac
  done
  # Beside libEGL.dll, only what every 64-bit Windows has, and one C runtime: no
  # GNU runtime DLLs. The UCRT may come through its api-ms-win-crt-* sets.
  for dll in $dlls; do
    case $dll in
    libegl.dll | kernel32.dll | "$crt") ;;
    api-ms-win-crt-*.dll) [ "$crt" = ucrtbase.dll ] || fail "imports $dll, a part of the other C runtime" ;;
    *) fail "imports $dll, which a stock Windows does not have or this build must not use" ;;
    esac
  done

  want=$(def_exports "$def")
  # objdump lists an import by name as VMA, hint and name, and one by ordinal
  # as VMA, ordinal and "<none>": an ordinal means another function in another
  # libEGL.dll.
  imports=$("$tool" -p "$binary" | awk '
    /DLL Name:/ { from_egl = (tolower($3) == "libegl.dll"); next }
    NF == 0 { from_egl = 0 }
    from_egl && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print ($3 == "<none>" ? "ordinal:" ($2 + 0) : $3) }')
  by_ordinal=$(echo "$imports" | grep '^ordinal:' | words)
  [ -z "$by_ordinal" ] || fail "imports from libEGL.dll by ordinal ($by_ordinal), so only one particular libEGL.dll fits"
  egl=$(echo "$imports" | grep -v '^ordinal:' | words)
  [ "$egl" = "$want" ] || fail "imports '$egl' from libEGL.dll by name, want '$want'"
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
