#!/bin/sh
# Builds a real EGL for 64-bit Windows from Debian's own mesa source package:
# Mesa's EGL on its Windows platform, over the softpipe software rasteriser (no
# GPU needed), cross-compiled with MinGW-w64. The GNU runtime is linked into the
# DLLs, so that they import only what every Windows has.
#   build-mesa-windows.sh FOLDER
# Leaves libEGL.dll, libgallium_wgl.dll and libglapi.dll in FOLDER/bin, the
# three DLLs that go beside eglprobe.exe, and nothing else there. The source and
# the build stay inside FOLDER. Built once: once FOLDER/built-from says what
# the DLLs were built from, a later run does nothing.
# Needs what scripts/install-deps.sh installs: Debian's source entries, meson,
# ninja-build, python3-mako, bison, flex, dpkg-dev and g++-mingw-w64-x86-64.
set -eu

[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
folder=$(cd "$1" && pwd)
dlls="libEGL.dll libgallium_wgl.dll libglapi.dll"
stamp="$folder/built-from"

if [ -f "$stamp" ]; then
  echo "Mesa for Windows is built ($(cat "$stamp")): $folder/bin"
  exit 0
fi

# Mesa's build runs python3 from PATH and needs its mako module: Debian's python3,
# not one that comes earlier on PATH (a pyenv shim, say).
PATH=/usr/bin:$PATH
export PATH
for tool in apt-get dpkg-source patch meson ninja bison flex \
  x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null || { echo "$tool not found: run scripts/install-deps.sh" >&2; exit 1; }
done
python3 -c 'import mako' 2>/dev/null || { echo "python3 has no mako: install python3-mako" >&2; exit 1; }

log="$folder/build.log"
rm -rf "$folder/source" "$folder/build" "$folder/bin"
mkdir -p "$folder/source"
: >"$log"
run() {
  "$@" >>"$log" 2>&1 || {
    status=$?
    tail -n 40 "$log" >&2
    echo "failed ($status): $*; the whole log is $log" >&2
    exit 1
  }
}

echo "Fetching Debian's mesa source package"
# apt checks the files against the archive's signed index.
(cd "$folder/source" && run apt-get source mesa)
source=$(find "$folder/source" -mindepth 1 -maxdepth 1 -type d -name 'mesa-*')
[ -d "$source/debian" ] || { echo "no unpacked mesa source in $folder/source" >&2; exit 1; }
version=$(cd "$source" && dpkg-parsechangelog -S Version)

# Debian's rules apply its patches at build time, not dpkg-source.
if [ -f "$source/debian/patches/series" ]; then
  while read -r patch options; do
    case $patch in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2086 # the series line's own patch options, -p1 unless given
    (cd "$source" && run patch --batch ${options:--p1} -i "debian/patches/$patch")
  done <"$source/debian/patches/series"
fi

cat >"$folder/mingw-w64-x86_64.ini" <<'EOF'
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

echo "Configuring Mesa $version for Windows"
# Only EGL, GLES 2 and softpipe on the Windows platform; everything else with an
# option is off. shared-glapi is required for EGL; zlib would be downloaded; there
# is no LLVM for MinGW on Debian; Windows 7's kernel32 keeps api-ms-win-core-synch
# out of the imports. -O1: softpipe's speed does not matter here, build time does.
run meson setup "$folder/build" "$source" --cross-file "$folder/mingw-w64-x86_64.ini" \
  --buildtype=release -Doptimization=1 -Db_ndebug=true --wrap-mode=nodownload \
  -Dplatforms=windows -Degl=enabled -Dgles2=enabled -Dgles1=disabled -Dopengl=true \
  -Dshared-glapi=enabled -Dgallium-drivers=swrast -Dvulkan-drivers= -Dmin-windows-version=7 \
  -Dllvm=disabled -Dshared-llvm=disabled -Dzlib=disabled -Dzstd=disabled \
  -Dglx=disabled -Dgbm=disabled -Ddri3=disabled -Dxlib-lease=disabled -Dglvnd=false \
  -Dgallium-vdpau=disabled -Dgallium-omx=disabled -Dgallium-va=disabled -Dgallium-xa=disabled \
  -Dgallium-opencl=disabled -Dgallium-d3d12-video=disabled -Dmicrosoft-clc=disabled \
  -Dshader-cache=disabled -Dvalgrind=disabled -Dlibunwind=disabled -Dlmsensors=disabled \
  -Dosmesa=false -Dbuild-tests=false -Dperfetto=false

echo "Building Mesa $version for Windows (minutes; the log is $log)"
run ninja -C "$folder/build" src/egl/libEGL.dll src/gallium/targets/wgl/libgallium_wgl.dll \
  src/mapi/shared-glapi/libglapi.dll

mkdir -p "$folder/bin"
for dll in $dlls; do
  # Stripped: what a user copies needs no symbols.
  run x86_64-w64-mingw32-strip --strip-unneeded -o "$folder/bin/$dll" \
    "$(find "$folder/build/src" -name "$dll" -type f)"
done
echo "Debian mesa $version" >"$stamp"
echo "Mesa for Windows is built (Debian mesa $version): $folder/bin"
