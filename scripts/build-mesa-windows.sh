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
# need, missing and usage (lib.sh); the stamp, fetching and patching the
# source, and its meson options (mesa-source.sh).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=mesa-source.sh
. "$(dirname "$0")/mesa-source.sh"

take_folder build-mesa-windows.sh "Builds Mesa's EGL for 64-bit Windows from Debian's mesa source package, and
leaves the DLLs that go beside eglprobe.exe in FOLDER/bin." "$@"
mesa_built "Mesa for Windows" "$folder/bin"

mesa_tools
objdump=x86_64-w64-mingw32-objdump
need x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-strip binutils-mingw-w64-x86-64
need "$objdump" binutils-mingw-w64-x86-64

(cd "$folder" && rm -rf build install bin)
mesa_fetch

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
mesa_stamp
echo "Mesa for Windows is built (Debian mesa $version): $folder/bin holds $taken"
