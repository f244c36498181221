#!/bin/sh
# Reads back from the built eglprobe what it needs from the system.
#   check-binary.sh linkage READELF BINARY   (Linux)
#   check-binary.sh globals READELF BINARY   (Linux, unstripped)
#   check-binary.sh hardening READELF BINARY FORTIFIED (Linux release builds;
#     FORTIFIED is the checked call fortification must leave, or "none")
#   check-binary.sh imports OBJDUMP BINARY   (Windows .exe)
#   check-binary.sh dll-imports OBJDUMP DLL...  (Windows DLLs that go together)
#   check-binary.sh version WINDRES BINARY VERSION   (Windows .exe)
set -eu

mode=$1 tool=$2 binary=$3
command -v "$tool" >/dev/null || { echo "$tool not found (Debian package binutils, or binutils-mingw-w64-x86-64)"; exit 1; }

status=0
fail() { echo "$binary: $*"; status=1; }
words() { sort | tr '\n' ' ' | sed 's/ $//'; }

case $mode in
linkage)
  # The program interpreter is the system's, not a library the probe chose; on
  # aarch64 it is NEEDED too, for glibc's stack protector guard.
  interpreter=$("$tool" -lW "$binary" | sed -n 's|.*Requesting program interpreter: \(.*/\)\{0,1\}\([^/]*\)\]$|\2|p')
  needed=$("$tool" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -v -x -F "${interpreter:-/}" | words)
  [ "$needed" = "libEGL.so.1 libc.so.6" ] ||
    fail "needs '$needed', want 'libEGL.so.1 libc.so.6'"

  egl=$("$tool" -W --dyn-syms "$binary" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' |
    grep '^egl' | words)
  [ "$egl" = "eglChooseConfig eglGetDisplay eglInitialize" ] ||
    fail "imports '$egl' from EGL, want 'eglChooseConfig eglGetDisplay eglInitialize'"

  # A C++ static initialiser shows as a _GLOBAL__sub_I_ function.
  if "$tool" -W -s "$binary" | grep -q '_GLOBAL__sub_I_'; then
    fail "has static initialisers"
  fi
  ;;
globals)
  # The probe's five variables: global data of static storage, zero before EGL
  # writes them (.bss), pointer-wide handles and 32-bit numbers.
  pointer=8
  "$tool" -hW "$binary" | grep -q 'Class:[[:space:]]*ELF32' && pointer=4
  bss=$("$tool" -SW "$binary" | sed -n 's/^ *\[ *\([0-9]*\)\] \.bss .*/\1/p')
  symbols=$("$tool" -sW "$binary")
  for variable in display:$pointer major:4 minor:4 num_config:4 config:$pointer; do
    name=${variable%:*} size=${variable#*:}
    found=$(echo "$symbols" | awk -v name="$name" '$8 == name { print $3, $4, $5, $7 }')
    [ "$found" = "$size OBJECT GLOBAL $bss" ] ||
      fail "has '$name' as '$found', want '$size OBJECT GLOBAL $bss' (size, type, binding, .bss)"
  done
  ;;
hardening)
  dynamic=$("$tool" -dW "$binary")
  symbols=$("$tool" -W --dyn-syms "$binary")
  "$tool" -hW "$binary" | grep -q 'Type:[[:space:]]*DYN' && echo "$dynamic" | grep -q 'FLAGS_1).*PIE' ||
    fail "is not a position-independent executable"
  "$tool" -lW "$binary" | grep -q GNU_RELRO || fail "has no RELRO segment"
  echo "$dynamic" | grep -q -E 'BIND_NOW|FLAGS(_1)?\).* NOW' || fail "binds lazily, so its RELRO is partial"
  echo "$symbols" | grep -q '__stack_chk_fail' || fail "has no stack protector"
  if [ "$4" != none ]; then
    echo "$symbols" | grep -q "$4" || fail "is not fortified (_FORTIFY_SOURCE): no $4"
  fi
  if echo "$dynamic" | grep -q -E '\((RPATH|RUNPATH)\)'; then
    fail "carries an RPATH or RUNPATH"
  fi
  ;;
imports)
  dump=$("$tool" -p "$binary")
  dlls=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | words)
  case " $dlls " in *" libegl.dll "*) ;; *) fail "does not import libEGL.dll" ;; esac
  # Beside libEGL.dll, only what every 64-bit Windows has: no GNU runtime DLLs.
  for dll in $dlls; do
    case $dll in
    libegl.dll | kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) fail "imports $dll, which a stock Windows does not have" ;;
    esac
  done

  egl=$(echo "$dump" | awk '
    /DLL Name:/ { from_egl = (tolower($3) == "libegl.dll"); next }
    NF == 0 { from_egl = 0 }
    from_egl && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | words)
  [ "$egl" = "eglChooseConfig eglGetDisplay eglInitialize" ] ||
    fail "imports '$egl' from libEGL.dll, want 'eglChooseConfig eglGetDisplay eglInitialize'"
  ;;
version)
  # The version resource, decompiled: Explorer's Properties, Details.
  version=$4
  rc=$("$tool" -i "$binary" -O rc 2>&1) || { echo "$rc"; fail "has no resources windres can read"; exit 1; }
  numbers=$(echo "$version" | tr '.' ',' | sed 's/,/, /g')
  for want in "FILEVERSION $numbers, 0" "PRODUCTVERSION $numbers, 0" \
    "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"OriginalFilename\", \"eglprobe.exe\"" "VALUE \"ProductName\", \"eglprobe\"" \
    "VALUE \"FileDescription\", \"[^\"]" "VALUE \"LegalCopyright\", \"Copyright [^\"]"; do
    echo "$rc" | grep -q "^ *$want" || fail "has no '$want' in its version resource"
  done
  ;;
dll-imports)
  # Beside each other, only DLLs that every 64-bit Windows from 7 on has: the
  # kernel, windows and drawing, and the C runtime. No GNU runtime DLLs, and no
  # api-ms-win-core-* sets, which Windows 7 lacks.
  shift 2
  ours=$(for dll in "$@"; do basename "$dll"; done | tr '[:upper:]' '[:lower:]')
  for binary in "$@"; do
    for dll in $("$tool" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]'); do
      case $dll in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | msvcrt.dll) continue ;;
      esac
      echo "$ours" | grep -q -x -F "$dll" || fail "imports $dll, which a stock Windows does not have"
    done
  done
  ;;
*)
  echo "unknown mode '$mode'"
  exit 2
  ;;
esac
exit $status
