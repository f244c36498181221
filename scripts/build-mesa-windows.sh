#!/bin/sh
# Builds a real EGL for 64-bit Windows from Debian's own mesa source package:
# Mesa's EGL on its Windows platform, over the softpipe software rasteriser (no
# GPU needed), cross-compiled with MinGW-w64. The GNU runtime is linked into the
# DLLs, so that they import only what every Windows has.
#   build-mesa-windows.sh [--] FOLDER
# Leaves in FOLDER/bin the DLLs that go beside eglprobe.exe, and nothing else:
# libEGL.dll and those of the build's installed DLLs it loads, directly or not
# (libgallium_wgl.dll; for Mesa 22.3 libglapi.dll too). The source and the
# build stay inside FOLDER. Built once: FOLDER/built-from says what the DLLs
# were built from, and a later run does nothing while that is the mesa source
# Debian's archive offers (or where apt knows of none); once the archive has
# another, or built-from is removed, it builds again. Works with the mesa
# source of Debian 12 (22.3) and of Debian 13 (25.0).
# Needs what scripts/install-deps.sh installs: Debian's source entries, meson,
# ninja-build, python3-mako, bison, flex, dpkg-dev, patch and g++-mingw-w64-x86-64;
# for Mesa 25.0 python3-yaml as well.
set -eu
# need, missing and usage (lib.sh).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

take_folder build-mesa-windows.sh "Builds Mesa's EGL for 64-bit Windows from Debian's mesa source package, and
leaves the DLLs that go beside eglprobe.exe in FOLDER/bin." "$@"
stamp="$folder/built-from"

if [ -f "$stamp" ]; then
  built=$(cat "$stamp")
  # The version apt-get source would fetch now, from its .dsc's name (which
  # drops an epoch).
  offered=$(apt-get source --print-uris mesa 2>/dev/null | sed -n "s/^'[^']*' mesa_\(.*\)\.dsc .*/\1/p" | head -n 1)
  version=${built#Debian mesa }
  if [ -z "$offered" ] || [ "${version#*:}" = "$offered" ]; then
    echo "Mesa for Windows is built ($built): $folder/bin"
    exit 0
  fi
  echo "Mesa for Windows was built from $built; Debian's archive now has mesa $offered: building it again"
fi

# Mesa's build runs python3 from PATH and needs its mako module: Debian's python3,
# not one that comes earlier on PATH (a pyenv shim, say).
PATH=/usr/bin:$PATH
# Mesa's generators run from the source tree: no __pycache__ left in it.
PYTHONDONTWRITEBYTECODE=1
export PATH PYTHONDONTWRITEBYTECODE
objdump=x86_64-w64-mingw32-objdump
need apt-get apt
need dpkg-source dpkg-dev
need dpkg-parsechangelog dpkg-dev
need patch patch
need meson meson
need ninja ninja-build
need bison bison
need flex flex
need x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-strip binutils-mingw-w64-x86-64
need "$objdump" binutils-mingw-w64-x86-64
need python3 python3
python3 -c 'import mako' 2>/dev/null || missing "python3's mako module" python3-mako

log="$folder/build.log"
(cd "$folder" && rm -rf source build install bin)
mkdir -p "$folder/source"
: >"$log"
run() {
  "$@" >>"$log" 2>&1 || {
    code=$?
    tail -n 40 "$log" >&2
    echo "failed ($code): $*; the whole log is $log" >&2
    exit 1
  }
}
die() {
  echo "$*" >&2
  exit 1
}

echo "Fetching Debian's mesa source package"
# apt checks the files against the archive's signed index.
(cd "$folder/source" && run apt-get source mesa)
source=$(find "$folder/source" -mindepth 1 -maxdepth 1 -type d -name 'mesa-*')
[ -d "$source/debian" ] || die "no unpacked mesa source in $folder/source"
version=$(cd "$source" && dpkg-parsechangelog -S Version)
# Newer Mesa (25.0, not 22.3) wants PyYAML: say so before meson does.
if grep -q 'PyYAML' "$source/meson.build" && ! python3 -c 'import yaml' 2>/dev/null; then
  missing "python3's yaml module (which mesa $version needs)" python3-yaml
fi

# Debian's patches, applied once. A 3.0 (quilt) source comes out of dpkg-source
# patched already (it records them in .pc/applied-patches); a 1.0 one is patched
# by Debian's rules at build time, so here. A patch that does not apply, or is
# in already, stops the build: patch would otherwise take it back out. No fuzz,
# as dpkg-source allows none: a hunk whose context has gone may land wrong.
series="$source/debian/patches/series"
patches=
[ -f "$series" ] && patches=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$series")
format=1.0
[ -f "$source/debian/source/format" ] && format=$(cat "$source/debian/source/format")
case $format in
'3.0 (quilt)')
  names=$(echo "$patches" | awk '{ print $1 }')
  applied=
  [ -f "$source/.pc/applied-patches" ] && applied=$(cat "$source/.pc/applied-patches")
  [ "$applied" = "$names" ] ||
    die "dpkg-source did not apply $series as it stands: applied '$(echo "$applied" | paste -s -d ' ' -)', series '$(echo "$names" | paste -s -d ' ' -)'"
  ;;
1.0)
  echo "$patches" | while read -r patch options; do
    [ -n "$patch" ] || continue
    # shellcheck disable=SC2086 # the series line's own patch options, -p1 unless given
    if ! out=$(cd "$source" && patch --forward --batch --fuzz=0 --no-backup-if-mismatch \
      ${options:--p1} -i "debian/patches/$patch" 2>&1); then
      echo "$out" | tee -a "$log" >&2
      die "Debian patch $patch does not apply to mesa $version, or is applied already"
    fi
    echo "$out" >>"$log"
  done
  ;;
'3.0 (native)') ;;
*) die "$source is in source format '$format', which this script does not know" ;;
esac

# The setting of each option this source declares, in its own spelling: on and
# off as the option's type has them, a|b the first of those it offers. Options it
# does not declare, and settings that are its defaults already, are left out
# (so a deprecated one that is off by default, like gallium-opencl, is not
# named). Prints the -D arguments, one a line. The options are read from the
# source's own option file: meson's introspection of a source tree would look
# for every compiler the project might use (Mesa 25: rustc).
options_file="$source/meson.options"
[ -f "$options_file" ] || options_file="$source/meson_options.txt"
[ -f "$options_file" ] || die "$source has no meson.options or meson_options.txt"
meson_options() {
  python3 - "$options_file" "$@" <<'EOF'
import re, sys

# Just enough of meson's language for option() calls: strings, words, brackets.
token = re.compile(r"\s+|#[^\n]*|'''(.*?)'''|'((?:\\.|[^'\\])*)'|(\w+)|(.)", re.S)
tokens = []
for m in token.finditer(open(sys.argv[1], encoding='utf-8').read()):
    if m.group(1) is not None or m.group(2) is not None:
        tokens.append(('str', m.group(1) if m.group(1) is not None else m.group(2)))
    elif m.group(3) is not None:
        tokens.append(('word', m.group(3)))
    elif m.group(4) is not None:
        tokens.append(('punct', m.group(4)))

declared = {}
i = 0
while i < len(tokens):
    if tokens[i] == ('word', 'option') and tokens[i + 1:i + 2] == [('punct', '(')]:
        args, arg, depth, i = [], [], 0, i + 2
        while depth or tokens[i] != ('punct', ')'):
            if tokens[i][0] == 'punct' and tokens[i][1] in '([{':
                depth += 1
            elif tokens[i][0] == 'punct' and tokens[i][1] in ')]}':
                depth -= 1
            if not depth and tokens[i] == ('punct', ','):
                args.append(arg)
                arg = []
            else:
                arg.append(tokens[i])
            i += 1
        args.append(arg)
        name = args[0][0][1]
        keys = {a[0][1]: a[2:] for a in args[1:] if len(a) > 2 and a[1] == ('punct', ':')}
        strings = lambda key: [v for kind, v in keys.get(key, []) if kind == 'str']
        default = keys.get('value')
        if default and default[0] == ('punct', '['):
            default = ','.join(strings('value'))
        elif default and len(default) == 1:
            default = default[0][1]
        else:
            default = None
        declared[name] = (strings('type')[0], strings('choices'), default)
    i += 1

for wanted in sys.argv[2:]:
    name, value = wanted.split('=', 1)
    if name not in declared:
        print(f'{name}: not an option of this Mesa, left out', file=sys.stderr)
        continue
    kind, choices, default = declared[name]
    if value in ('on', 'off'):
        pairs = {'boolean': [('true', 'false')], 'feature': [('enabled', 'disabled')],
                 'combo': [p for p in (('enabled', 'disabled'), ('true', 'false'))
                           if set(p) <= set(choices)]}.get(kind)
        spellings = pairs[0] if pairs else None
        if not spellings:
            sys.exit(f'{name}: a {kind} option with no on and off')
        value = spellings[value == 'off']
    elif '|' in value:
        offered = [v for v in value.split('|') if v in choices]
        if not offered:
            sys.exit(f'{name}: offers none of {value}, only {", ".join(choices)}')
        value = offered[0]
    if value == default:
        print(f'{name}: {value} already, left out', file=sys.stderr)
        continue
    print(f'-D{name}={value}')
EOF
}

cat >"$folder/windows-x64.ini" <<'EOF'
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
cpp = 'x86_64-w64-mingw32-g++-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'

[built-in options]
# Without it libwinpthread-1.dll and the GNU C++ runtime DLLs would be needed.
c_link_args = ['-static']
cpp_link_args = ['-static']

[properties]
needs_exe_wrapper = true

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF

# In Mesa 25.0 glapi is a static library linked into libgallium_wgl.dll, whose
# other parts still declare it dllimport: MinGW's linker has no __imp_ entry for
# what the same DLL defines. Declared dllexport everywhere, it links, and that
# DLL exports it for libEGL.dll. Where glapi is a DLL of its own (22.3), the
# declarations are right already.
glapi_args=
if grep -Eq 'libglapi[[:space:]]*=[[:space:]]*static_library' "$source/src/mapi/shared-glapi/meson.build"; then
  glapi_args=-D_GLAPI_DLL_EXPORTS
fi

echo "Configuring Mesa $version for Windows"
# Only EGL, GLES 2 and softpipe on the Windows platform; everything else with an
# option is off. shared-glapi is required for EGL; zlib would be downloaded; there
# is no LLVM for MinGW on Debian (where there is no softpipe choice, swrast is
# softpipe without it);
# Windows 7's kernel32 keeps api-ms-win-core-synch out of the imports.
args=$(meson_options platforms=windows egl=on gles2=on gles1=off opengl=on \
  shared-glapi=on gallium-drivers='softpipe|swrast' vulkan-drivers= min-windows-version=7 \
  llvm=off shared-llvm=off zlib=off zstd=off glx=disabled gbm=off dri3=off xlib-lease=off \
  glvnd=off gallium-vdpau=off gallium-omx=disabled gallium-va=off gallium-xa=off \
  gallium-opencl=disabled gallium-d3d12-video=off microsoft-clc=off shader-cache=off \
  valgrind=off libunwind=off lmsensors=off osmesa=off build-tests=off perfetto=off \
  2>>"$log") || die "$options_file: $(tail -n 1 "$log")"
# -O0: the probe only asks for a configuration, so softpipe's speed does not
# matter here; build time does (about 40% less than -O1).
# shellcheck disable=SC2086 # one -D argument a word
run meson setup "$folder/build" "$source" --cross-file "$folder/windows-x64.ini" \
  --prefix=/ --buildtype=release -Doptimization=0 -Db_ndebug=true --wrap-mode=nodownload \
  ${glapi_args:+"-Dc_args=$glapi_args" "-Dcpp_args=$glapi_args"} $args

echo "Building Mesa $version for Windows (minutes; the log is $log)"
run ninja -C "$folder/build"
run meson install -C "$folder/build" --no-rebuild --destdir "$folder/install"

# libEGL.dll and every installed DLL it imports, directly or through another.
installed="$folder/install/bin"
lower() { echo "$1" | tr '[:upper:]' '[:lower:]'; }
wanted=libEGL.dll taken=
while [ -n "$wanted" ]; do
  dll=${wanted%% *}
  wanted=${wanted#"$dll"}
  wanted=${wanted# }
  case " $taken " in *" $dll "*) continue ;; esac
  [ -f "$installed/$dll" ] || die "the build installed no $dll in $installed"
  taken="${taken:+$taken }$dll"
  dump=$("$objdump" -p "$installed/$dll") || die "$objdump cannot read $installed/$dll"
  for import in $(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    for file in "$installed"/*.dll; do
      name=${file##*/}
      if [ "$(lower "$name")" = "$(lower "$import")" ]; then
        wanted="${wanted:+$wanted }$name"
      fi
    done
  done
done

mkdir -p "$folder/bin"
for dll in $taken; do
  # Stripped: what a user copies needs no symbols.
  run x86_64-w64-mingw32-strip --strip-unneeded -o "$folder/bin/$dll" "$installed/$dll"
done
echo "Debian mesa $version" >"$stamp"
echo "Mesa for Windows is built (Debian mesa $version): $folder/bin holds $taken"
