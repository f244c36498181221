#!/bin/sh
# Reads back from built Windows binaries what they need from the system.
#   check-pe.sh imports     --objdump OBJDUMP --def LIBEGL_DEF --crt CRT EXE
#   check-pe.sh dll-imports --objdump OBJDUMP DLL...   (DLLs that go together)
#   check-pe.sh version     --windres WINDRES --version VERSION EXE
# LIBEGL_DEF is the list of calls the .exe must import from libEGL.dll, by name;
# CRT the C runtime DLL it must use: msvcrt.dll (MinGW) or ucrtbase.dll (MSVC).
set -eu
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
objdump='' windres='' def='' crt='' version=''
take_options "objdump windres def crt version" "$@"
shift "$taken"
case $mode in
imports) tool=$objdump files=1 ;;
dll-imports) tool=$objdump files=any ;;
version) tool=$windres files=1 ;;
*) usage "check-pe.sh imports|dll-imports|version [OPTION VALUE]... FILE..." ;;
esac
if [ -z "$tool" ] || [ $# -eq 0 ] || { [ "$files" = 1 ] && [ $# -gt 1 ]; }; then
  usage "check-pe.sh imports|dll-imports|version [OPTION VALUE]... FILE..."
fi
need "$tool" binutils-mingw-w64-x86-64
binary=$1
subject=$binary
dlls_of() { "$tool" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]'; }

case $mode in
imports)
  { [ -f "$def" ] && [ -n "$crt" ]; } || usage "check-pe.sh imports --objdump OBJDUMP --def LIBEGL_DEF --crt CRT EXE"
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
  # Each DLL's imports come under a header that names their columns, and
  # binutils has changed it: 2.40 has "vma: Hint/Ord Member-Name Bound-To", the
  # ordinal in hex; 2.44 "vma: Ordinal Hint Member-Name Bound-To", in decimal.
  # A name of "<none>" is an import by ordinal, which means another function in
  # another libEGL.dll.
  imports=$("$tool" -p "$binary" | awk '
    function number(text, base, n, i) {
      for (i = 1; i <= length(text); i++) n = n * base + index("0123456789abcdef", substr(text, i, 1)) - 1
      return n
    }
    /DLL Name:/ { from_egl = (tolower($3) == "libegl.dll"); name = ordinal = 0; next }
    NF == 0 { from_egl = 0 }
    !from_egl { next }
    $1 == "vma:" {
      for (i = 2; i <= NF; i++) {
        if ($i == "Member-Name") name = i
        if ($i == "Hint/Ord") { ordinal = i; base = 16 }
        if ($i == "Ordinal") { ordinal = i; base = 10 }
      }
      if (!name || !ordinal) { print "header:" $0; from_egl = 0 }
      next
    }
    name && $1 ~ /^[0-9a-f]+$/ { print ($name == "<none>" ? "ordinal:" number(tolower($ordinal), base) : $name) }')
  header=$(echo "$imports" | sed -n 's/^header:[[:space:]]*//p')
  [ -z "$header" ] || fail "has libEGL.dll's imports under '$header', columns this check does not know"
  by_ordinal=$(echo "$imports" | grep '^ordinal:' | words)
  [ -z "$by_ordinal" ] || fail "imports from libEGL.dll by ordinal ($by_ordinal), so only one particular libEGL.dll fits"
  egl=$(echo "$imports" | grep -v '^ordinal:\|^header:' | words)
  [ "$egl" = "$want" ] || fail "imports '$egl' from libEGL.dll by name, want '$want'"
  ;;
dll-imports)
  # Beside each other, only DLLs that every 64-bit Windows from 7 on has: the
  # kernel, windows and drawing, and the C runtime. No GNU runtime DLLs, and no
  # api-ms-win-core-* sets, which Windows 7 lacks.
  ours=$(for dll in "$@"; do basename "$dll"; done | tr '[:upper:]' '[:lower:]')
  for subject in "$@"; do
    for dll in $(dlls_of "$subject"); do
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
esac
exit "$status"
