#!/bin/sh
# Reads back from a built Linux eglprobe what it needs from the system and how
# it was built.
#   check-elf.sh linkage   --readelf READELF --def LIBEGL_DEF BINARY
#   check-elf.sh globals   --readelf READELF BINARY   (unstripped)
#   check-elf.sh hardening --readelf READELF [--compile-commands JSON] --fortified CALL BINARY
#   check-elf.sh loads --libdir LIBDIR BINARY
# LIBEGL_DEF lists the calls the probe may import from EGL. hardening is for
# release builds: JSON is the build's compile_commands.json, whose flags it
# checks too (without one, only what the binary shows: a package's build log
# has the flags, for blhc), CALL the checked call fortification must leave in
# the binary, or "none". loads is for a build against a libEGL of its own in
# LIBDIR: what the loader gives BINARY with LIBDIR on LD_LIBRARY_PATH.
set -eu
# The tools' output, read below, in their C words.
LC_ALL=C
export LC_ALL
# shellcheck source=../tools/lib.sh
. "$(dirname "$0")/../tools/lib.sh"

mode=${1:-}
[ $# -gt 0 ] && shift
readelf=readelf def='' compile_commands='' fortified='' libdir=''
take_options "readelf def compile-commands fortified libdir" "$@"
shift "$taken"
[ $# -eq 1 ] || usage "check-elf.sh MODE [OPTION VALUE]... BINARY"
binary=$1
need "$readelf" binutils
subject=$binary

# symbols TABLE: the binary's symbol table TABLE (.symtab, or .dynsym: a
# symbol may be in both, as MIPS's global data is), one symbol a line: size,
# type, binding, section index, name without its version. readelf puts what an
# architecture adds after the visibility (ppc64's "[<localentry>: 8]",
# aarch64's "[VARIANT_PCS]"), so only the first six fields are read by place,
# then any such bracketed notes passed over.
symbols() {
  "$readelf" -W --syms "$binary" | awk -v table="'$1'" '
    /^Symbol table / { this = $3 }
    this == table && $1 ~ /^[0-9]+:$/ && NF >= 7 {
      i = 7
      while (i < NF && $i ~ /^\[/) {
        while (i < NF && $i !~ /\]$/) i++
        i++
      }
      name = i < NF ? $(i + 1) : ""
      sub(/@.*/, "", name)
      print $3, $4, $5, $i, name
    }'
}

case $mode in
linkage)
  # The program interpreter is the system's, not a library the probe chose; on
  # aarch64 it is NEEDED too, for glibc's stack protector guard.
  interpreter=$("$readelf" -lW "$binary" | sed -n 's|.*Requesting program interpreter: \(.*/\)\{0,1\}\([^/]*\)\]$|\2|p')
  needed=$("$readelf" -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -v -x -F "${interpreter:-/}" | words)
  [ "$needed" = "libEGL.so.1 libc.so.6" ] ||
    fail "needs '$needed', want 'libEGL.so.1 libc.so.6'"

  [ -f "$def" ] || usage "check-elf.sh linkage --readelf READELF --def LIBEGL_DEF BINARY"
  want=$(def_exports "$def")
  egl=$(symbols .dynsym | awk '$4 == "UND" { print $5 }' | grep '^egl' | words)
  [ "$egl" = "$want" ] || fail "imports '$egl' from EGL, want '$want'"

  # A C++ static initialiser shows as a _GLOBAL__sub_I_ function.
  if "$readelf" -W -s "$binary" | grep -q '_GLOBAL__sub_I_'; then
    fail "has static initialisers"
  fi
  ;;
globals)
  # The probe's five variables: global data of static storage, zero before EGL
  # writes them (.bss), pointer-wide handles and 32-bit numbers.
  pointer=8
  "$readelf" -hW "$binary" | grep -q 'Class:[[:space:]]*ELF32' && pointer=4
  bss=$("$readelf" -SW "$binary" | sed -n 's/^ *\[ *\([0-9]*\)\] \.bss .*/\1/p')
  table=$(symbols .symtab)
  for variable in display:$pointer major:4 minor:4 num_config:4 config:$pointer; do
    name=${variable%:*} size=${variable#*:}
    found=$(echo "$table" | awk -v name="$name" '$5 == name { print $1, $2, $3, $4 }')
    [ "$found" = "$size OBJECT GLOBAL $bss" ] ||
      fail "has '$name' as '$found', want '$size OBJECT GLOBAL $bss' (size, type, binding, .bss)"
  done
  ;;
hardening)
  { [ -n "$fortified" ] && { [ -z "$compile_commands" ] || [ -f "$compile_commands" ]; }; } ||
    usage "check-elf.sh hardening --readelf R [--compile-commands JSON] --fortified CALL BINARY"
  # What the compiler was given for the probe's source, as the build ran it: the
  # last of contradicting options wins.
  if [ -n "$compile_commands" ]; then
    command=$(awk '/"command":/ { line = $0 } /"file":/ && /\/src\/eglprobe\.cpp"/ { print line }' "$compile_commands")
    [ -n "$command" ] || { echo "$compile_commands: no compile command for src/eglprobe.cpp"; exit 1; }
    last() { echo "$command" | tr ' ' '\n' | grep -E -x -- "$1" | tail -n 1; }
    [ "$(last '-f(no-)?stack-protector(-strong|-all)?')" = -fstack-protector-strong ] ||
      fail "was not compiled with -fstack-protector-strong"
    [ "$(last '-f(no-)?(PIE|pie|PIC|pic)')" = -fPIE ] || fail "was not compiled with -fPIE"
    [ "$(last '-[DU]_FORTIFY_SOURCE(=[0-9])?')" = -D_FORTIFY_SOURCE=2 ] ||
      fail "was not compiled with _FORTIFY_SOURCE=2"
    case $(last '-O[0-9sgz]?') in -O | -O[1-3s]) ;; *) fail "was compiled unoptimised, so fortification does nothing" ;; esac
  fi

  # What the binary shows: what the linker made of it.
  dynamic=$("$readelf" -dW "$binary")
  { "$readelf" -hW "$binary" | grep -q 'Type:[[:space:]]*DYN' && echo "$dynamic" | grep -q 'FLAGS_1).*PIE'; } ||
    fail "is not a position-independent executable"
  "$readelf" -lW "$binary" | grep -q GNU_RELRO || fail "has no RELRO segment"
  echo "$dynamic" | grep -q -E 'BIND_NOW|FLAGS(_1)?\).* NOW' || fail "binds lazily, so its RELRO is partial"
  if [ "$fortified" != none ]; then
    "$readelf" -W --dyn-syms "$binary" | grep -q "$fortified" ||
      fail "is not fortified (_FORTIFY_SOURCE): no $fortified"
  fi
  if echo "$dynamic" | grep -q -E '\((RPATH|RUNPATH)\)'; then
    fail "carries an RPATH or RUNPATH"
  fi
  ;;
loads)
  [ -d "$libdir" ] || usage "check-elf.sh loads --libdir LIBDIR BINARY"
  need ldd libc-bin
  here=$(cd "$libdir" && pwd -P)
  # resolved WHAT FILE [VAR=VALUE...]: what the loader gives FILE, in that
  # environment, one "NAME PATH" a line; a library LIBDIR holds must come
  # from there, and glvnd's dispatcher from nowhere.
  resolved() {
    what=$1 file=$2
    shift 2
    loaded=$(env "$@" ldd "$file") || { fail "$what cannot be loaded: $loaded"; return; }
    found=$(echo "$loaded" | sed -n 's/^[[:space:]]*\([^ ]*\) => \(.*\) (0x[0-9a-f]*)$/\1 \2/p')
    if echo "$found" | while read -r name path; do
      case $name in libGLdispatch*) echo "$subject: $what loads glvnd's $name ($path)" ;; esac
      if [ -e "$libdir/$name" ] && [ "$(cd "$(dirname "$path")" && pwd -P)" != "$here" ]; then
        echo "$subject: $what loads $name from $path, not from $libdir"
      fi
    done | grep .; then
      status=1
    fi
  }
  # The probe, with LIBDIR on the loader's path, as it is run against it.
  resolved "the probe" "$binary" "LD_LIBRARY_PATH=$libdir"
  echo "$found" | grep -q '^libEGL\.so\.1 ' || fail "loads no libEGL.so.1"
  # Mesa's libEGL.so.1 on its own, with no path given: it finds the rest of
  # Mesa beside itself (its RUNPATH), not the system's, and a libEGL that
  # brings nothing of LIBDIR is not that Mesa's (the stand-in's, say).
  resolved "$libdir/libEGL.so.1" "$libdir/libEGL.so.1" -u LD_LIBRARY_PATH
  echo "$found" | while read -r name path; do
    [ ! -e "$libdir/$name" ] || echo "$name"
  done | grep -q . || fail "$libdir/libEGL.so.1 loads nothing else of $libdir: not Mesa's"
  ;;
*) usage "check-elf.sh linkage|globals|hardening|loads ..." ;;
esac
exit $status
