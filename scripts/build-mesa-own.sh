#!/bin/sh
# Builds Mesa's own libEGL for Linux, without glvnd, from the mesa source
# package of this machine's own Debian release, as systems without glvnd ship
# it: EGL and GLES 2 over the software rasteriser (softpipe; swrast in 22.3),
# on the surfaceless and X11 platforms, with no LLVM, GBM, GLX, Vulkan or
# video. A real EGL other than the system's glvnd one, to run the probe
# against.
#   build-mesa-own.sh [--] FOLDER
# Installs into FOLDER/prefix: lib/libEGL.so.1 and the libraries it loads,
# which it finds beside itself (RUNPATH $ORIGIN), and include/ with EGL's
# headers. The source and the build stay inside FOLDER. Built once:
# FOLDER/built-from says what it was built from ("Debian mesa VERSION"), and a
# later run does nothing while that is the mesa source Debian's archive offers
# (or where apt knows of none); once the archive has another, or built-from is
# removed, it builds again. Works with the mesa source of Debian 12 (22.3) and
# of Debian 13 (25.0).
# Needs what scripts/install-deps.sh installs: Debian's source entries, meson,
# ninja-build, python3-mako, bison, flex, dpkg-dev, patch, pkgconf, g++, and
# what EGL on X11 links with (libdrm-dev, libexpat1-dev, zlib1g-dev, and
# libx11-dev, libxcb1-dev and the other X11 libraries named below); for Mesa
# 25.0 python3-yaml as well.
set -eu
# need, missing and usage (lib.sh); the stamp, fetching and patching the
# source, and its meson options (mesa-source.sh).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=mesa-source.sh
. "$(dirname "$0")/mesa-source.sh"

take_folder build-mesa-own.sh "Builds Mesa's own libEGL for Linux, without glvnd, from Debian's mesa source
package, and installs it into FOLDER/prefix." "$@"
prefix="$folder/prefix"
mesa_built "Mesa's own EGL" "$prefix/lib"

mesa_tools
need cc gcc
need c++ g++
need pkg-config pkgconf
need readelf binutils
# What EGL on X11 links with, every one missing named at once (meson names
# only the first).
absent='' packages=''
for module in libdrm:libdrm-dev expat:libexpat1-dev zlib:zlib1g-dev x11:libx11-dev \
  x11-xcb:libx11-xcb-dev xcb:libxcb1-dev xcb-dri2:libxcb-dri2-0-dev xcb-dri3:libxcb-dri3-dev \
  xcb-present:libxcb-present-dev xcb-randr:libxcb-randr0-dev xcb-shm:libxcb-shm0-dev \
  xcb-sync:libxcb-sync-dev xcb-xfixes:libxcb-xfixes0-dev xrandr:libxrandr-dev \
  xshmfence:libxshmfence-dev; do
  pkg-config --exists "${module%%:*}" && continue
  absent="${absent:+$absent, }${module%%:*}"
  packages="${packages:+$packages }${module#*:}"
done
[ -z "$absent" ] || missing "pkg-config's $absent" "$packages"

(cd "$folder" && rm -rf build prefix)
mesa_fetch

# Only EGL and GLES 2 over the software rasteriser, on X11 (surfaceless comes
# with every Mesa), and everything else with an option off: left alone, GBM,
# GLES 1, glvnd and LLVM come on by themselves. shared-glapi is required for
# EGL; 22.3's X11 platform needs dri3 and xlib-lease named. Where there is no
# softpipe choice (22.3), swrast is softpipe without LLVM.
args=$(meson_options platforms=x11 egl=on gles2=on gles1=off opengl=on glx=disabled \
  gbm=off glvnd=off shared-glapi=on gallium-drivers='softpipe|swrast' vulkan-drivers= \
  dri3=on xlib-lease=on llvm=off shared-llvm=off \
  gallium-vdpau=off gallium-omx=disabled gallium-va=off gallium-xa=off gallium-nine=off \
  gallium-opencl=disabled gallium-d3d12-video=off gallium-rusticl=off video-codecs= \
  microsoft-clc=off valgrind=off libunwind=off lmsensors=off zstd=off osmesa=off \
  build-tests=off perfetto=off 2>>"$log") || die "$options_file: $(tail -n 1 "$log")"

echo "Configuring Mesa $version"
# Plain: no optimisation, as the probe only asks for a configuration, and the
# build is what costs. The literal $ORIGIN: without it libEGL takes the
# system's libglapi.so.0 (22.3), or finds no libgallium (25.0).
# shellcheck disable=SC2016 # $ORIGIN is the dynamic linker's, not the shell's
origin='$ORIGIN'
# shellcheck disable=SC2086 # one -D argument a word
run meson setup "$folder/build" "$source" --buildtype=plain --wrap-mode=nodownload \
  --prefix="$prefix" --libdir=lib "-Dc_link_args=-Wl,-rpath,$origin" "-Dcpp_link_args=-Wl,-rpath,$origin" $args

# As many jobs as the suite gives the step, or as this machine has cores.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
echo "Building Mesa $version with $jobs jobs (minutes; the log is $log)"
run ninja -C "$folder/build" -j "$jobs" install

egl="$prefix/lib/libEGL.so.1"
for file in "$egl" "$prefix/include/EGL/egl.h"; do
  [ -f "$file" ] || die "the build installed no $file"
done
dynamic=$(readelf -d "$egl") || die "readelf cannot read $egl"
# glvnd's libEGL would need libGLdispatch; this one must not.
case $dynamic in *libGLdispatch*) die "$egl is glvnd's, not Mesa's own" ;; esac
case $dynamic in *"RUNPATH"*"[$origin]"*) ;; *) die "$egl has no RUNPATH $origin" ;; esac
mesa_stamp
echo "Mesa's own EGL is built (Debian mesa $version): $prefix/lib"
